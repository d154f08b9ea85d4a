#pragma once
// IPoolableAudioSource: a pooled one-shot effect, for sounds that may overlap themselves.
// Play starts the engine source on its object and gives the element back to its pool when the
// clip has ended. It hears Events.SoundEnabled and SoundDisabled through the two overridable
// hooks, which do nothing here.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "framework/core/PoolableElement.h"

namespace lh {

class IPoolableAudioSource : public PoolableElement {
public:
    virtual void OnSoundEnabled() {}
    virtual void OnSoundDisabled() {}
    /// Plays the clip, then returns to the pool after the clip's length (at once without one).
    virtual void Play();

    AudioSource* GetAudioSource() const { return audioSource.Get(); }

protected:
    IPoolableAudioSource() = default;
    void OnCreate() override;
    void OnDestroy() override;

    Ref<AudioSource> audioSource;
};

}  // namespace lh
