#pragma once
// SimpleAudioSource: plays, pauses and stops its engine source as asked.
#include "game/feedback/IAudioSource.h"

namespace lh {

class SimpleAudioSource : public IAudioSource {
public:
    void Play() override;
    void Pause() override;
    void Stop() override;
};

}  // namespace lh
