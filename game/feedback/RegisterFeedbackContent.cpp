/*
 * Makes the feedback components known to the type registry by name, along with the fields that
 * content can set on them.
 */
#include "engine/content/TypeRegistry.h"
#include "game/feedback/AmbientAudioSource.h"
#include "game/feedback/DelayAudioSource.h"
#include "game/feedback/SimpleAudioSource.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/VibrationManager.h"

namespace lh {

void RegisterFeedbackContent(TypeRegistry& r) {
    // defaultEnabled is inherited, so the pointer's class is ISoundManager even when written
    // through SoundManager; the explicit bool goes with that case, while the fields declared in
    // the component itself need none.
    r.Component<SoundManager>("SoundManager")
        .Field<bool>("defaultEnabled", &SoundManager::defaultEnabled)
        .Field("click", &SoundManager::click)
        .Field("coinsCountChanged", &SoundManager::coinsCountChanged)
        .Field("success", &SoundManager::success);
    r.Component<SimpleAudioSource>("SimpleAudioSource");
    r.Component<DelayAudioSource>("DelayAudioSource").Field("delay", &DelayAudioSource::delay);
    r.Component<AmbientAudioSource>("AmbientAudioSource");
    r.Component<VibrationManager>("VibrationManager")
        .Field("continiousRigidImpactDelay", &VibrationManager::continiousRigidImpactDelay);
}

}  // namespace lh
