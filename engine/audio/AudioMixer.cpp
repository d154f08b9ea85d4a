/*
 * Mixes the playing sources into one block per frame and moves their positions on. Update converts
 * the frame time to a whole number of output frames, Mix resamples and sums the sources, and the
 * limiter then works on the sum before it goes to the output. The position, frame remainder and
 * limiter gain carry over between calls, so blocks must be produced in order.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace lh {

void AudioMixer::SetOutput(IAudioOutput* output) {
    AudioMixerState& m = S();
    m.output = output;
    // The remainder counts frames at the old output's rate, so it means nothing to a new one.
    m.frameCarry = 0;
    m.limiter.Reset();
}

void AudioMixer::SetMasterVolume(float v) {
    // NaN needs its own case because clamp would return it unchanged.
    S().masterVolume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

int AudioMixer::PlayingCount() {
    int n = 0;
    for (const AudioSource* s : List()) n += s->IsPlaying() ? 1 : 0;
    return n;
}

void AudioMixer::Mix(int frames) {
    AudioMixerState& m = S();
    const int channels = std::max(m.output->Channels(), 1);
    const double rate = m.output->SampleRate();
    m.buffer.assign(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    for (const AudioSource* s : List()) {
        const AudioClip* clip = s->Clip();
        if (!s->IsPlaying() || s->mute || !clip || clip->FrameCount() == 0 || !(s->pitch > 0)) continue;
        const float gain = std::clamp(s->volume, 0.0f, 1.0f) * m.masterVolume;
        if (gain <= 0) continue;
        // A 22050 Hz clip at pitch 1 on a 44100 Hz output steps 0.5, so every second value is
        // interpolated.
        const double step = s->pitch * clip->Frequency() / rate;  // clip frames per output frame
        const int64_t clipFrames = clip->FrameCount();
        double at = s->Time() * static_cast<double>(clip->Frequency());
        for (int f = 0; f < frames; ++f, at += step) {
            if (at >= static_cast<double>(clipFrames)) {
                if (!s->loop) break;
                // The remainder keeps the overshoot: in a 1000-frame clip, 1001.5 becomes 1.5. It
                // also copes with a step longer than the clip.
                at = std::fmod(at, static_cast<double>(clipFrames));
            }
            auto i0 = static_cast<int64_t>(at);
            auto frac = static_cast<float>(at - static_cast<double>(i0));
            // At the last frame a loop blends into frame 0, while a one-shot holds its last value.
            int64_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (s->loop ? 0 : i0);
            for (int ch = 0; ch < channels; ++ch) {
                // Mono clips feed every output channel; extra clip channels are dropped.
                int src = std::min(ch, clip->Channels() - 1);
                float v = clip->Sample(i0, src) + (clip->Sample(i1, src) - clip->Sample(i0, src)) * frac;
                m.buffer[static_cast<size_t>(f * channels + ch)] += v * gain;
            }
        }
    }
    m.limiter.Process(m.buffer.data(), frames, channels, rate);
    m.output->Submit(m.buffer.data(), frames);
}

void AudioMixer::Update(float unscaledDelta) {
    AudioMixerState& m = S();
    if (m.paused || !(unscaledDelta > 0)) return;
    if (m.output && m.output->SampleRate() > 0) {
        double exact = unscaledDelta * static_cast<double>(m.output->SampleRate()) + m.frameCarry;
        auto frames = static_cast<int>(std::floor(exact));
        // Keeps the fraction for the next call so that rounding does not lose time: 445.41 frames
        // mix 445 and carry 0.41.
        m.frameCarry = exact - frames;
        if (frames > 0) Mix(frames);
    }
    // Advancing runs no user code, so the list cannot change under the loop.
    for (AudioSource* s : List()) s->Advance(unscaledDelta);
}

void AudioMixer::ResetSettings() {
    AudioMixerState& m = S();
    m.masterVolume = 1;
    m.paused = false;
    m.frameCarry = 0;
    m.limiter.Reset();
}

}  // namespace lh
