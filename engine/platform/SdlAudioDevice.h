#pragma once
// The sound card through SDL: the mixer's output in a windowed run. The mixer hands over each
// frame's samples on the main thread; they are queued to the device, which plays them on SDL's
// audio thread. The queue is kept short: a frame's samples that would push it beyond
// `maxLatencySeconds` are dropped (the mixer ran ahead of the device), and when the device has
// run dry the next samples go in behind a little silence so that small frame jitter does not
// crackle.
//
// Open fails (returns nullptr with the reason) when SDL's audio cannot start or no device opens,
// for example on a machine without sound hardware; the caller then leaves the mixer without an
// output, which keeps playback positions moving silently. SDL_AUDIODRIVER=dummy gives a device that
// plays nowhere in real time (CI).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/IAudioOutput.h"
#include "engine/platform/PlatformResult.h"

namespace lh {

struct AudioDeviceSettings {
    /// Sample frames per second asked for; the device may give another rate (SampleRate()).
    int sampleRate = 48000;
    /// 1 or 2.
    int channels = 2;
    /// The most sound kept queued ahead of the speaker, seconds.
    float maxLatencySeconds = 0.12f;
    /// Silence put in front after the device ran dry, seconds.
    float primeSeconds = 0.03f;
};

class SdlAudioDevice final : public IAudioOutput {
public:
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    static std::unique_ptr<SdlAudioDevice> Open(const AudioDeviceSettings& settings, PlatformResult& error);

    int SampleRate() const override { return rate_; }
    int Channels() const override { return channels_; }
    void Submit(const float* interleaved, int frames) override;

    /// Stops and restarts the device (the application went to the background and back).
    void SetPaused(bool paused);
    /// SDL's audio driver in use ("pulseaudio", "alsa", "dummy"...).
    const std::string& Driver() const { return driver_; }
    /// Sample frames queued and not yet played.
    int64_t QueuedFrames() const;
    /// Sample frames dropped because the queue was full, since Open.
    int64_t DroppedFrames() const { return dropped_; }

private:
    SdlAudioDevice() = default;

    uint32_t device_ = 0;
    int rate_ = 0, channels_ = 0;
    int64_t maxQueued_ = 0, prime_ = 0, dropped_ = 0;
    std::string driver_;
    bool ownsAudio_ = false;
};

}  // namespace lh
