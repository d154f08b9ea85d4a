#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace lh {

namespace {
// Positions within a microsecond of the end count as the end, so that a clip of n frames of the
// fixed delta ends in frame n however the deltas round.
constexpr double kEndTolerance = 1e-6;
}  // namespace

AudioSource::~AudioSource() {
    auto& l = AudioMixer::List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void AudioSource::OnEnable() {
    AudioMixer::List().push_back(this);
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    auto& l = AudioMixer::List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip_.Get() == clip) return;
    Stop();
    clip_ = clip;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on \"" + Name() + "\": Play without a clip", this);
        return;
    }
    // A source that is not active would never advance and would report playing for ever.
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + Name() + "\": Play on a disabled or inactive source is ignored",
                     this);
        return;
    }
    state_ = State::Playing;
    position_ = 0;
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0;
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip_.Get();
    double length = c ? c->LengthSeconds() : 0.0;
    position_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

int64_t AudioSource::TimeSamples() const {
    const AudioClip* c = clip_.Get();
    return c ? static_cast<int64_t>(std::floor(position_ * c->Frequency() + 1e-6)) : 0;
}

void AudioSource::Advance(double seconds) {
    if (state_ != State::Playing) return;
    const AudioClip* c = clip_.Get();
    if (!c) {  // the clip was destroyed under it
        Stop();
        return;
    }
    if (pitch > 0) position_ += seconds * pitch;
    double length = c->LengthSeconds();
    if (position_ + kEndTolerance < length) return;
    if (loop && length > 0) {
        position_ = std::fmod(position_, length);
        if (length - position_ <= kEndTolerance) position_ = 0;
        return;
    }
    Stop();
}

}  // namespace lh
