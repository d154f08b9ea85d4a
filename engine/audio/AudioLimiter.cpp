#include "engine/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace lh {

void AudioLimiter::Process(float* samples, int frames, int channels, double sampleRate) {
    if (frames <= 0 || channels <= 0) return;
    const double rate = sampleRate > 0 ? sampleRate : 48000.0;
    // Per-frame step of a one-pole recovery towards unity gain, in the log domain: the gain
    // climbs back by the same number of decibels per second however deep it went, so a deep
    // cut in gain does not snap back within one wave cycle and pin the next crests.
    const auto release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * rate)));
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<ptrdiff_t>(f) * channels;
        float peak = 0.0f;
        for (int ch = 0; ch < channels; ++ch) {
            if (!std::isfinite(frame[ch])) frame[ch] = 0.0f;
            peak = std::max(peak, std::fabs(frame[ch]));
        }
        if (gain_ < 1.0f) gain_ = std::min(1.0f, std::pow(gain_, 1.0f - release));
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        for (int ch = 0; ch < channels; ++ch)
            frame[ch] = std::clamp(frame[ch] * gain_, -kCeiling, kCeiling);  // rounding guard only
    }
}

}  // namespace lh
