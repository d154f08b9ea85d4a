/*
 * Plays one pooled sound and times its return to the pool, or returns it at once when there is no
 * source or no clip. The sound hooks are bound at creation and released at destruction, not on
 * each use.
 */
#include "game/feedback/IPoolableAudioSource.h"

#include "engine/audio/AudioClip.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"

namespace lh {

void IPoolableAudioSource::OnCreate() {
    PoolableElement::OnCreate();
    audioSource = GetComponent<AudioSource>();
    Events::SoundEnabled.Subscribe(this, &IPoolableAudioSource::OnSoundEnabled);
    Events::SoundDisabled.Subscribe(this, &IPoolableAudioSource::OnSoundDisabled);
}

void IPoolableAudioSource::OnDestroy() {
    Events::SoundEnabled.Unsubscribe(this, &IPoolableAudioSource::OnSoundEnabled);
    Events::SoundDisabled.Unsubscribe(this, &IPoolableAudioSource::OnSoundDisabled);
    PoolableElement::OnDestroy();
}

void IPoolableAudioSource::Play() {
    AudioSource* source = audioSource.Get();
    const AudioClip* clip = source != nullptr ? source->Clip() : nullptr;
    if (clip == nullptr) {
        // Nothing to hear: do not keep the element out of its pool for nothing.
        PoolsManager::ReturnElement(*this);
        return;
    }
    source->Play();
    // The clip's length decides the return, not the source's state: a 2-second clip holds the
    // element for 2 seconds even if the source is stopped earlier.
    Sequence({Delay(clip->Length()), OnFinish([this] { PoolsManager::ReturnElement(*this); })});
}

}  // namespace lh
