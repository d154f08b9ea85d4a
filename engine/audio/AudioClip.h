#pragma once
// Sound data in memory: 32-bit float PCM in [-1, 1], channels interleaved, at a sample rate.
// Clips come from WAV files (8, 16, 24 or 32-bit integer PCM, or 32-bit float) or are synthesised
// (tones with an envelope: clicks, blips, chimes).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

#include "engine/audio/RegisterAudioContent.h"
#include "engine/content/Asset.h"

namespace lh {

enum class Waveform : uint8_t { Sine, Square, Triangle, Sawtooth, Noise };

/// A synthesised sound: a waveform whose pitch glides from `frequency` to `endFrequency` (0: no
/// glide), shaped by a linear attack and release.
struct ToneSpec {
    Waveform waveform = Waveform::Sine;
    /// Hertz.
    float frequency = 440;
    float endFrequency = 0;
    /// Seconds (> 0).
    float duration = 0.2f;
    /// Peak amplitude in [0, 1].
    float volume = 0.5f;
    /// Seconds of fade-in and fade-out (within the duration).
    float attack = 0.005f;
    float release = 0.05f;
    int sampleRate = 44100;
    /// Seed of the noise waveform.
    uint32_t seed = 1;
};

/// The PCM of a clip; also what content files describe (a WAV path or a tone).
struct AudioClipData {
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;
};

/// A loaded clip, or the reason it could not be loaded ("<file>: <reason>").
using AudioClipResult = Result<AudioClipData>;

class AudioClip : public Asset {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;
    /// WAV files bigger than this are refused before they are read.
    static constexpr uint64_t kMaxFileBytes = uint64_t(256) << 20;

    AudioClip() = default;
    explicit AudioClip(std::string name) { SetName(std::move(name)); }

    /// Replaces the PCM. Channels outside [1, kMaxChannels], a frequency outside
    /// [kMinFrequency, kMaxFrequency], a sample count that is not a whole number of frames, or a
    /// sample that is not finite logs an error naming the clip and keeps the old data (false).
    bool SetData(AudioClipData data);

    int Channels() const { return data_.channels; }
    /// Sample frames per second.
    int Frequency() const { return data_.frequency; }
    /// Sample frames (one sample per channel each).
    int64_t FrameCount() const { return static_cast<int64_t>(data_.samples.size()) / data_.channels; }
    /// Seconds.
    float Length() const { return static_cast<float>(LengthSeconds()); }
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / data_.frequency; }
    const std::vector<float>& Samples() const { return data_.samples; }
    /// One sample; 0 outside the clip.
    float Sample(int64_t frame, int channel) const;

    /// PCM of a synthesised tone (mono). A spec with a duration or rate out of range gives an
    /// error instead.
    static AudioClipResult Synthesize(const ToneSpec& spec);
    /// Tones one after another in one mono clip (a jingle of several notes), each with its own
    /// envelope. Every note must share the first note's sample rate; an empty list, a note out
    /// of range or a differing rate gives an error naming the note.
    static AudioClipResult SynthesizeNotes(const std::vector<ToneSpec>& notes);
    /// Reads a RIFF WAVE file; damaged, truncated or unsupported files give an error naming the
    /// path and the reason.
    static AudioClipResult LoadWav(const std::string& path);
    /// The same from bytes in memory; `name` stands for the path in messages.
    static AudioClipResult ParseWav(const std::vector<uint8_t>& bytes, const std::string& name);

    /// A clip made from a tone, for code and tests.
    static std::unique_ptr<AudioClip> Tone(std::string name, const ToneSpec& spec);

private:
    friend void RegisterAudioContent(TypeRegistry& registry);
    AudioClipData data_;
};

}  // namespace lh
