#pragma once
// AmbientAudioSource: a background loop that follows the sound switch at once — it stops on
// Events.SoundDisabled and plays on Events.SoundEnabled — and starts, when first started, only
// if the sound manager reports sound on. Set `loop` on the engine source for a loop.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lh {

class AmbientAudioSource : public Component {
public:
    AudioSource* Source() const { return source.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSoundEnabled();
    void OnSoundDisabled();

    Ref<AudioSource> source;
};

}  // namespace lh
