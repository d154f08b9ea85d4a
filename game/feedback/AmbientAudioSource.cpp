/*
 * Keeps a background loop in step with the sound switch: the manager's answer decides the first
 * state at start, and the two sound events drive later changes. Both paths end in the same two
 * handlers, which do nothing on an object without an engine source.
 */
#include "game/feedback/AmbientAudioSource.h"

#include "framework/core/Events.h"
#include "game/feedback/ISoundManager.h"

namespace lh {

void AmbientAudioSource::OnCreate() {
    source = GetComponent<AudioSource>();
    Events::SoundDisabled.Subscribe(this, &AmbientAudioSource::OnSoundDisabled);
    Events::SoundEnabled.Subscribe(this, &AmbientAudioSource::OnSoundEnabled);
}

void AmbientAudioSource::OnStart() {
    // With no sound manager in the scene the loop stays silent, the same as with sound off.
    const ISoundManager* sound = ISoundManager::GetInstance();
    if (sound != nullptr && sound->IsEnabled())
        OnSoundEnabled();
    else
        OnSoundDisabled();
}

void AmbientAudioSource::OnDestroy() {
    Events::SoundDisabled.Unsubscribe(this, &AmbientAudioSource::OnSoundDisabled);
    Events::SoundEnabled.Unsubscribe(this, &AmbientAudioSource::OnSoundEnabled);
}

void AmbientAudioSource::OnSoundEnabled() {
    AudioSource* s = source.Get();
    // A loop that already plays keeps its place instead of starting over.
    if (s != nullptr && !s->IsPlaying()) s->Play();
}

void AmbientAudioSource::OnSoundDisabled() {
    if (AudioSource* s = source.Get()) s->Stop();
}

}  // namespace lh
