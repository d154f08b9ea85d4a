/*
 * Opens an SDL device in queue mode and feeds it float samples from the caller's thread. Submit
 * measures the queue, primes it with silence if it is empty, then queues the whole block or drops
 * it. Limits are held in sample frames at the device's actual rate, while SDL counts bytes, so
 * sizes are converted on the way in and out.
 */
#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace lh {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const AudioDeviceSettings& settings,
                                                     PlatformResult& error) {
    error = {};
    if (settings.sampleRate < 8000 || settings.sampleRate > 192000 || settings.channels < 1 ||
        settings.channels > 2) {
        error = PlatformResult::Failure("audio device: " + std::to_string(settings.sampleRate) + " Hz with " +
                                        std::to_string(settings.channels) + " channels is not supported");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = PlatformResult::Failure(std::string("SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    // Set before the device opens, so that a failed open still shuts the audio subsystem down
    // through the destructor.
    d->ownsAudio_ = true;
    d->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
    SDL_AudioSpec want{}, have{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(settings.channels);
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    // Just the rate may differ from the request; SDL converts the format and channel count if the
    // hardware needs others.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (d->device_ == 0) {
        error = PlatformResult::Failure("audio device (driver \"" + d->driver_ + "\"): " + SDL_GetError());
        return nullptr;
    }
    d->rate_ = have.freq;
    d->channels_ = have.channels;
    // Uses the rate obtained, not the one asked for: 0.12 s at 48000 Hz is 5760 frames.
    d->maxQueued_ = static_cast<int64_t>(settings.maxLatencySeconds * static_cast<float>(have.freq));
    d->prime_ = static_cast<int64_t>(settings.primeSeconds * static_cast<float>(have.freq));
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int64_t SdlAudioDevice::QueuedFrames() const {
    // One frame is a float per channel, so 11520 queued bytes in stereo are 1440 frames.
    return static_cast<int64_t>(SDL_GetQueuedAudioSize(device_)) /
           (static_cast<int64_t>(sizeof(float)) * channels_);
}

void SdlAudioDevice::Submit(const float* interleaved, int frames) {
    if (frames <= 0 || !interleaved) return;
    int64_t queued = QueuedFrames();
    if (queued == 0 && prime_ > 0) {
        static const std::vector<float> silence(4096, 0.0f);
        // Counted in samples, not frames; 6000 samples go out as chunks of 4096 and 1904.
        int64_t left = prime_ * channels_;
        while (left > 0) {
            const auto n = std::min<int64_t>(left, static_cast<int64_t>(silence.size()));
            SDL_QueueAudio(device_, silence.data(),
                           static_cast<Uint32>(n * static_cast<int64_t>(sizeof(float))));
            left -= n;
        }
        queued = prime_;
    }
    // A block is dropped whole: with a limit of 5760, 5200 queued plus 800 new drops all 800.
    if (queued + frames > maxQueued_) {
        dropped_ += frames;
        return;
    }
    SDL_QueueAudio(
        device_, interleaved,
        static_cast<Uint32>(static_cast<int64_t>(frames) * channels_ * static_cast<int64_t>(sizeof(float))));
}

void SdlAudioDevice::SetPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    // Sound queued before the pause would come out stale on return.
    if (paused) SDL_ClearQueuedAudio(device_);
}

}  // namespace lh
