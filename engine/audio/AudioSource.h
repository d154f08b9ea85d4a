#pragma once
// Plays an audio clip. Playback runs on real (unscaled) time: AudioMixer::Update advances every
// playing source by the frame's unscaled delta times its pitch, so without a device a clip still
// ends after its length. A source that is disabled stops; enabling it plays when playOnAwake.
#include "engine/audio/AudioClip.h"
#include "engine/audio/RegisterAudioContent.h"
#include "engine/scene/Component.h"

namespace lh {

class AudioSource : public Component {
public:
    /// Loudness in [0, 1] (values outside are clamped when mixed).
    float volume = 1;
    /// Playback rate: 2 plays twice as fast (and an octave up); must be above 0 to advance.
    float pitch = 1;
    /// Start again from the beginning at the end of the clip.
    bool loop = false;
    /// Play when the component is enabled (also when first created active).
    bool playOnAwake = false;
    /// Silent but still advancing.
    bool mute = false;

    AudioClip* Clip() const { return clip_.Get(); }
    /// Sets the clip; a source playing another clip stops.
    void SetClip(AudioClip* clip);

    /// Plays the clip from its start (a playing or paused source starts over). Without a clip, or
    /// on a source that is not active and enabled, it logs a warning naming the source and does
    /// nothing.
    void Play();
    /// Holds the playback position; UnPause continues from there.
    void Pause();
    void UnPause();
    /// Stops and rewinds to the start.
    void Stop();

    /// Playing and not paused.
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    /// The playback position in seconds (0 when stopped).
    float Time() const { return static_cast<float>(position_); }
    /// Moves the playback position, clamped to [0, clip length].
    void SetTime(float seconds);
    /// The playback position in sample frames of the clip.
    int64_t TimeSamples() const;

    /// Engine side: advances a playing source by `seconds` of real time (times pitch), ending or
    /// looping at the end of the clip.
    void Advance(double seconds);

    ~AudioSource() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterAudioContent(TypeRegistry& registry);
    enum class State : uint8_t { Stopped, Playing, Paused };

    Ref<AudioClip> clip_;
    State state_ = State::Stopped;
    double position_ = 0;  // seconds into the clip
};

}  // namespace lh
