#pragma once
// An audio output that keeps everything it is given, for tests of what would be heard.
#include <vector>

#include "engine/audio/IAudioOutput.h"

namespace lh {

class RecordingAudioOutput final : public IAudioOutput {
public:
    explicit RecordingAudioOutput(int sampleRate = 48000, int channels = 2)
        : rate_(sampleRate), channels_(channels) {}
    int SampleRate() const override { return rate_; }
    int Channels() const override { return channels_; }
    void Submit(const float* interleaved, int frames) override {
        samples_.insert(samples_.end(), interleaved, interleaved + static_cast<long>(frames) * channels_);
    }
    /// Every sample submitted so far, interleaved.
    const std::vector<float>& Samples() const { return samples_; }
    long FrameCount() const { return static_cast<long>(samples_.size()) / channels_; }
    void Clear() { samples_.clear(); }

private:
    int rate_, channels_;
    std::vector<float> samples_;
};

}  // namespace lh
