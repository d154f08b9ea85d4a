#pragma once
// A peak limiter for the final mix: however many sources add up, no sample leaves
// [-ceiling, ceiling]. Where the mix would go over, the gain drops at once to exactly what fits
// (no overshoot, so nothing is ever clipped flat), then recovers smoothly over `releaseSeconds`,
// so a burst of effects dips briefly instead of distorting. A mix that stays under the ceiling
// passes through unchanged. Non-finite samples become silence.
#include <cstddef>

namespace lh {

class AudioLimiter {
public:
    /// Largest magnitude out, a little under full scale so that converters never see 1.0.
    static constexpr float kCeiling = 0.98f;
    static constexpr float kReleaseSeconds = 0.12f;

    /// Limits `frames` interleaved frames of `channels` samples in place; all channels of a
    /// frame share one gain so that the stereo image holds.
    void Process(float* samples, int frames, int channels, double sampleRate);
    /// The gain applied to the last frame (1 when not limiting).
    float Gain() const { return gain_; }
    void Reset() { gain_ = 1.0f; }

private:
    float gain_ = 1.0f;
};

}  // namespace lh
