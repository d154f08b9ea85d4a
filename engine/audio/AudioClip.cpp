/*
 * Turns tone descriptions and WAV bytes into interleaved float samples, and controls what may
 * replace a clip's data. LoadWav reads a file into memory and hands it to ParseWav, while
 * SynthesizeNotes calls Synthesize note by note and joins the parts. These builders are static and
 * share no state: they return finished PCM or an error text and leave logging to the caller. Tone
 * and SetData do log, since they have a clip to name. SetData runs Check before it touches the
 * stored data.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace lh {

namespace {

// Returns the reason the data is refused, or an empty string when it passes. The channel test must
// come first because the frame test divides by the channel count.
std::string Check(const AudioClipData& d) {
    if (d.channels < 1 || d.channels > AudioClip::kMaxChannels)
        return "channel count " + std::to_string(d.channels) + " is outside 1.." +
               std::to_string(AudioClip::kMaxChannels);
    if (d.frequency < AudioClip::kMinFrequency || d.frequency > AudioClip::kMaxFrequency)
        return "sample rate " + std::to_string(d.frequency) + " Hz is outside " +
               std::to_string(AudioClip::kMinFrequency) + ".." + std::to_string(AudioClip::kMaxFrequency);
    if (d.samples.size() % static_cast<size_t>(d.channels) != 0)
        return std::to_string(d.samples.size()) + " samples are not a whole number of " +
               std::to_string(d.channels) + "-channel frames";
    for (size_t i = 0; i < d.samples.size(); ++i)
        if (!std::isfinite(d.samples[i])) return "sample " + std::to_string(i) + " is not a finite number";
    return {};
}

// Builds the value byte by byte, so neither host byte order nor alignment matters: 44 AC 00 00
// gives 0xAC44, which is 44100. Widening before the shift keeps a high top byte out of the sign
// bit of an int.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool AudioClip::SetData(AudioClipData data) {
    if (std::string why = Check(data); !why.empty()) {
        Log::Error("AudioClip \"" + Name() + "\": " + why, this);
        return false;
    }
    // Reached only after Check has passed, so FrameCount and LengthSeconds can divide by the new
    // channel count and rate.
    data_ = std::move(data);
    return true;
}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= FrameCount() || channel < 0 || channel >= data_.channels) return 0.0f;
    // Interleaved index: frame 3, channel 1 of a stereo clip is sample 3 * 2 + 1 = 7.
    return data_.samples[static_cast<size_t>(frame * data_.channels + channel)];
}

AudioClipResult AudioClip::Synthesize(const ToneSpec& s) {
    // The negated comparison also refuses NaN, which would slip through a plain "<= 0" test.
    if (!(s.duration > 0) || s.duration > 60)
        return AudioClipResult::Failure("tone duration " + std::to_string(s.duration) +
                                        " s is outside (0, 60]");
    if (s.sampleRate < kMinFrequency || s.sampleRate > kMaxFrequency)
        return AudioClipResult::Failure("tone sample rate " + std::to_string(s.sampleRate) +
                                        " Hz is out of range");
    if (!(s.frequency > 0) || s.frequency > s.sampleRate * 0.5f)
        return AudioClipResult::Failure("tone frequency " + std::to_string(s.frequency) +
                                        " Hz must be above 0 and at most half the sample rate");
    AudioClipData d;
    d.channels = 1;
    d.frequency = s.sampleRate;
    // Rounds rather than truncates, so 0.2 s at 44100 Hz gives 8820 frames. A duration under half
    // a sample gives 0 frames and an empty but successful result.
    auto frames = static_cast<size_t>(std::llround(static_cast<double>(s.duration) * s.sampleRate));
    d.samples.resize(frames);
    Random noise(s.seed);
    double phase = 0;
    const float end = s.endFrequency > 0 ? s.endFrequency : s.frequency;
    const float volume = Mathf::Clamp01(s.volume);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / s.sampleRate;
        // Progress through the tone, exactly 1 on the last frame; a single frame has no span to
        // divide by. A glide from 440 to 880 Hz over 5 frames uses 440, 550, 660, 770 and 880.
        double u = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
        double f = s.frequency + (end - s.frequency) * u;
        float wave = 0;
        // Position within the current cycle, in [0, 1). Taking the fraction in double before
        // narrowing keeps precision as the phase grows.
        float cycle = static_cast<float>(phase - std::floor(phase));
        switch (s.waveform) {
            case Waveform::Sine:
                wave = std::sin(2.0f * Mathf::PI * cycle);
                break;
            case Waveform::Square:
                wave = cycle < 0.5f ? 1.0f : -1.0f;
                break;
            case Waveform::Triangle:
                // Runs from -1 at cycle 0 through 0 at 0.25 to 1 at 0.5, then back down.
                wave = 1.0f - 4.0f * std::fabs(cycle - 0.5f);
                break;
            case Waveform::Sawtooth:
                wave = 2.0f * cycle - 1.0f;
                break;
            case Waveform::Noise:
                wave = noise.Range(-1.0f, 1.0f);
                break;
        }
        // Summing the per-sample step keeps the wave continuous while the pitch glides;
        // multiplying the time by the current frequency would bend the pitch wrongly. At 441 Hz
        // and 44100 samples per second the step is 0.01, so a cycle takes 100 samples.
        phase += f / s.sampleRate;
        double envelope = 1.0;
        if (s.attack > 0 && t < s.attack) envelope = t / s.attack;
        // Measured to the last sample, so the sound ends on silence (no click).
        double left = static_cast<double>(frames - 1 - i) / s.sampleRate;
        // The lower of the two ramps wins where they overlap. With attack and release both 0.05 s
        // in a 0.06 s tone, the envelope peaks near 0.03 / 0.05 = 0.6 and never reaches full
        // volume.
        if (s.release > 0 && left < s.release) envelope = std::min(envelope, std::max(left, 0.0) / s.release);
        d.samples[i] = wave * volume * static_cast<float>(envelope);
    }
    return AudioClipResult::Ok(std::move(d));
}

// Returns a clip even when the spec is refused; it then has the name but no samples, so callers
// must not take a non-null result as success.
std::unique_ptr<AudioClip> AudioClip::Tone(std::string name, const ToneSpec& spec) {
    auto clip = std::make_unique<AudioClip>(std::move(name));
    AudioClipResult r = Synthesize(spec);
    if (!r.IsOk())
        Log::Error("AudioClip \"" + clip->Name() + "\": " + r.Error(), clip.get());
    else
        clip->SetData(std::move(r.Value()));
    return clip;
}

AudioClipResult AudioClip::SynthesizeNotes(const std::vector<ToneSpec>& notes) {
    if (notes.empty()) return AudioClipResult::Failure("a note list needs at least one note");
    AudioClipData all;
    all.channels = 1;
    // The first note fixes the rate for the whole list, because the joined samples carry a single
    // rate.
    all.frequency = notes[0].sampleRate;
    for (size_t i = 0; i < notes.size(); ++i) {
        const std::string which = "note " + std::to_string(i) + ": ";
        if (notes[i].sampleRate != all.frequency)
            return AudioClipResult::Failure(which + "sample rate " + std::to_string(notes[i].sampleRate) +
                                            " Hz differs from the first note's " +
                                            std::to_string(all.frequency) + " Hz");
        AudioClipResult r = Synthesize(notes[i]);
        if (!r.IsOk()) return AudioClipResult::Failure(which + r.Error());
        const std::vector<float>& part = r.Value().samples;
        all.samples.insert(all.samples.end(), part.begin(), part.end());
        // Tested after each append, so an overlong list stops early instead of growing without
        // bound. At 44100 Hz the limit is 2646000 samples; exactly 60 s still passes.
        if (all.samples.size() > static_cast<size_t>(all.frequency) * 60)
            return AudioClipResult::Failure(which + "the notes run longer than 60 s");
    }
    return AudioClipResult::Ok(std::move(all));
}

AudioClipResult AudioClip::LoadWav(const std::string& path) {
    // Opening at the end makes tellg report the file size; the seek back to 0 below is needed
    // before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return AudioClipResult::Failure(path + ": cannot open the file");
    auto size = static_cast<uint64_t>(in.tellg());
    // Must precede the allocation, which takes its size from the file.
    if (size > kMaxFileBytes)
        return AudioClipResult::Failure(path + ": " + std::to_string(size) +
                                        " bytes is larger than the limit of " +
                                        std::to_string(kMaxFileBytes));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and is refused by ParseWav as too short for a header.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return AudioClipResult::Failure(path + ": read error");
    return ParseWav(bytes, path);
}

// Walks the chunks first and validates afterwards, so the format chunk may come before or after
// the data chunk. Unknown chunks are skipped, and a repeated chunk replaces the earlier one.
AudioClipResult AudioClip::ParseWav(const std::vector<uint8_t>& b, const std::string& name) {
    auto fail = [&](const std::string& why) { return AudioClipResult::Failure(name + ": " + why); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, blockAlign = 0;
    const uint8_t* data = nullptr;
    uint64_t dataSize = 0;
    bool haveFormat = false;
    for (uint64_t at = 12; at + 8 <= b.size();) {
        const uint8_t* chunk = b.data() + at;
        // Held in 64 bits so that adding a length near 4 GiB to the offset cannot wrap around and
        // pass the bounds test.
        uint64_t len = U32(chunk + 4);
        if (at + 8 + len > b.size()) {
            if (std::memcmp(chunk, "data", 4) != 0)
                return fail("chunk at byte " + std::to_string(at) + " runs past the end");
            len = b.size() - at - 8;  // a truncated data chunk: keep the whole frames that are there
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16) return fail("format chunk is too short");
            // Offsets count from the chunk start, so the payload begins at 8, after the four-byte
            // id and the length.
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == 0xFFFE && len >= 40) format = U16(chunk + 32);  // extensible: the sub-format's code
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = len;
        }
        at += 8 + len + (len & 1);  // chunks are padded to an even length
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool ieee = format == 3 && bits == 32;
    if (!pcm && !ieee)
        return fail("unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                    " bits); use integer PCM or 32-bit float");
    if (channels < 1 || channels > kMaxChannels)
        return fail("channel count " + std::to_string(channels) + " is not supported");
    if (rate < static_cast<uint32_t>(kMinFrequency) || rate > static_cast<uint32_t>(kMaxFrequency))
        return fail("sample rate " + std::to_string(rate) + " Hz is not supported");
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits) / 8;
    // Past this test the block size is at least 1, since both factors are, so the division below
    // cannot be by zero.
    if (blockAlign != bytesPerSample * static_cast<uint32_t>(channels))
        return fail("block size " + std::to_string(blockAlign) + " does not match " +
                    std::to_string(channels) + " x " + std::to_string(bits) + " bits");
    AudioClipData d;
    d.channels = channels;
    d.frequency = static_cast<int>(rate);
    // Dividing first drops a partial last frame: 10 data bytes of 16-bit stereo make 10 / 4 = 2
    // frames, or 4 samples.
    const uint64_t count = dataSize / blockAlign * static_cast<uint64_t>(channels);
    d.samples.resize(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        float v = 0;
        switch (bits) {
            case 8:
                // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0
                // and 255 about 0.992.
                v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
                break;
            case 16:
                v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
                break;
            case 24: {
                // Loads the three bytes into the top of the word so that the shift back down
                // copies the sign: FF FF FF becomes -256, then -1.
                int32_t s =
                    static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >>
                    8;
                v = static_cast<float>(s) / 8388608.0f;
                break;
            }
            case 32:
                if (ieee) {
                    // Copies the bit pattern into the float; a cast would convert the integer's
                    // value instead.
                    uint32_t u = U32(p);
                    std::memcpy(&v, &u, 4);
                    if (!std::isfinite(v))
                        return fail("sample " + std::to_string(i) + " is not a finite number");
                    // Float files may exceed full scale, so a sample of 2.5 is stored as 1.
                    v = Mathf::Clamp(v, -1.0f, 1.0f);
                } else {
                    v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
                }
                break;
        }
        d.samples[static_cast<size_t>(i)] = v;
    }
    return AudioClipResult::Ok(std::move(d));
}

}  // namespace lh
