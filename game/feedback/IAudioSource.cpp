/*
 * Looks up the engine source once at creation and ties the two sound hooks to their events until
 * destruction.
 */
#include "game/feedback/IAudioSource.h"

#include "engine/core/Log.h"
#include "framework/core/Events.h"

namespace lh {

void IAudioSource::OnCreate() {
    Base::OnCreate();
    audioSource = GetComponent<AudioSource>();
    if (audioSource.Get() == nullptr)
        Log::Error("Sound \"" + Name() + "\" has no AudioSource on its object", this);
    // The handler is named through this class but called virtually, so a derived class only has to
    // override the hook.
    Events::SoundEnabled.Subscribe(this, &IAudioSource::OnSoundEnabled);
    Events::SoundDisabled.Subscribe(this, &IAudioSource::OnSoundDisabled);
}

void IAudioSource::OnDestroy() {
    Events::SoundEnabled.Unsubscribe(this, &IAudioSource::OnSoundEnabled);
    Events::SoundDisabled.Unsubscribe(this, &IAudioSource::OnSoundDisabled);
    Base::OnDestroy();
}

}  // namespace lh
