#pragma once
// Content registration of the input manager, the on-screen controls and the state-machine camera.
namespace lh {

class TypeRegistry;

/// Registers InputManager, FixedJoystick, FollowJoystick, Touchpad, StateMachineCamera, the
/// StateMachineCameraState record, the Ease and UpdatePhase enums, and plain Base (so that
/// content can name a graphic's Base for the joysticks) where no one has yet.
void RegisterInputCameraContent(TypeRegistry& registry);

}  // namespace lh
