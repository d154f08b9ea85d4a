#pragma once
namespace lh {

class TypeRegistry;

/// Registers the hand (Hand, HandEnd, HandCollider, HandColliderPart, Helper), the game camera
/// (MainCameraSettings, MainCamera, CameraFollower, CameraMoveAway, CameraShaker) and PlayerManager.
void RegisterHandContent(TypeRegistry& registry);

}  // namespace lh
