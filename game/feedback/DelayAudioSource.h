#pragma once
// DelayAudioSource: an effect asked for in bursts (the coin counter ticks every step of its
// count-up) that starts at most once per `delay` seconds. Requests inside the window are
// dropped, not queued; the window is a sequence with the id DelayStringId, so it runs on the
// object's time (unscaled on the "UI" layer) and dies with the component's enabled state.
#include "game/feedback/IAudioSource.h"

namespace lh {

class DelayAudioSource : public IAudioSource {
public:
    static constexpr const char* DelayStringId = "d";

    /// Shortest spacing of two starts, seconds.
    float delay = 0.1f;

    void Play() override;
    /// Nothing: a throttled tick is too short to hold.
    void Pause() override {}
    void Stop() override;
};

}  // namespace lh
