#pragma once
// IAudioSource: an effect in the scene, played through ISoundManager::PlaySound so that the
// sound switch gates it. It drives the engine AudioSource on its own object (clip, volume and
// looping are set there). It hears Events.SoundEnabled and SoundDisabled through the two
// overridable hooks, which do nothing here.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"

namespace lh {

class IAudioSource : public Base {
public:
    virtual void OnSoundEnabled() {}
    virtual void OnSoundDisabled() {}
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;

    /// The engine source on the same object, taken when created; nullptr when there is none.
    AudioSource* GetAudioSource() const { return audioSource.Get(); }

protected:
    IAudioSource() = default;
    void OnCreate() override;
    void OnDestroy() override;

    Ref<AudioSource> audioSource;
};

}  // namespace lh
