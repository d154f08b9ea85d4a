/*
 * Plays one shake at a time on the object's local position and zeroes that position on each level
 * reset.
 */
#include "game/hand/CameraShaker.h"

#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"

namespace lh {

void CameraShaker::OnCreate() {
    Base::OnCreate();
    settings = &ScriptableManager::GetScriptableObject<MainCameraSettings>();
    Events::AfterGenerationReset.Subscribe(this, &CameraShaker::OnAfterGenerationReset);
}

void CameraShaker::OnDestroy() {
    Events::AfterGenerationReset.Unsubscribe(this, &CameraShaker::OnAfterGenerationReset);
    Base::OnDestroy();
}

void CameraShaker::OnAfterGenerationReset() {
    KillSequences(false);
    SetLocalPosition(Vector3());
}

void CameraShaker::Shake(const MainCameraSettings::ShakeSettings& shake) {
    // The running shake has to stop before the position is zeroed, or it could go on moving the
    // object. The new shake then starts from zero instead of from a leftover offset.
    KillSequences(false);
    SetLocalPosition(Vector3());
    Sequence({ShakePosition(shake.duration, shake.strength, shake.vibrato, 0.0f, false, shake.fadeOut)});
}

}  // namespace lh
