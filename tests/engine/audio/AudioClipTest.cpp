/*
 * Checks how sound gets into a clip: from WAV bytes, from samples handed over directly, and from a
 * synthesised tone. The WAV images are assembled in memory by a small writer, so each test can set
 * one header field wrong or cut the bytes at a chosen place. Parsing gives a result holding either
 * the data or an error text, and a clip takes the data only after SetData has checked it. Expected
 * samples are worked out by hand from the raw integers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace lh {
namespace {

// A RIFF WAVE image written field by field, for the reader to take apart.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> b;
    // RIFF numbers are little-endian, so the low byte goes first: 16 becomes 10 00 00 00 in hex.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The size of all that follows this field: "WAVE" (4), the format chunk's header and body (8 +
    // 16), the data chunk's header (8) and the samples. Eight sample bytes give 44.
    u32(static_cast<uint32_t>(4 + 8 + 16 + 8 + pcm.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: 22050 Hz, 2 channels and 16 bits give 88200. The next field is bytes per
    // frame, here 4.
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    tag("data");
    u32(static_cast<uint32_t>(pcm.size()));
    for (uint8_t v : pcm) b.push_back(v);
    return b;
}

TEST(AudioClipTest, WavSamplesDecodeToFloats) {
    // 16-bit stereo: (16384, -32768), (32767, 0).
    std::vector<uint8_t> pcm = {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00};
    // Bytes 00 40 are 0x4000 = 16384, and 16384 / 32768 = 0.5; 00 80 is -32768, exactly -1. The
    // largest value, 32767, comes just short of 1, so it is compared with a tolerance.
    AudioClipResult r = AudioClip::ParseWav(Wav(1, 2, 22050, 16, pcm), "stereo.wav");
    ASSERT_TRUE(r.IsOk()) << r.Error();
    AudioClip clip("Stereo");
    // The data is moved out of the result, so r must not be read for samples after this.
    ASSERT_TRUE(clip.SetData(std::move(r.Value())));
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.Frequency(), 22050);
    EXPECT_EQ(clip.FrameCount(), 2);
    EXPECT_FLOAT_EQ(clip.Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip.Sample(0, 1), -1.0f);
    EXPECT_NEAR(clip.Sample(1, 0), 1.0f, 1e-4f);
    EXPECT_EQ(clip.Sample(5, 0), 0.0f) << "outside the clip reads silence";
    EXPECT_NEAR(clip.Length(), 2.0f / 22050, 1e-9f);

    // 8-bit unsigned and 32-bit float mono.
    AudioClipResult u8 = AudioClip::ParseWav(Wav(1, 1, 8000, 8, {128, 255, 0}), "u8.wav");
    ASSERT_TRUE(u8.IsOk());
    // Eight-bit samples are unsigned with silence at 128: (255 - 128) / 128 = 127/128 and (0 -
    // 128) / 128 = -1.
    EXPECT_EQ(u8.Value().samples, (std::vector<float>{0, 127 / 128.0f, -1}));
    float quarter = 0.25f;
    std::vector<uint8_t> f32(4);
    std::memcpy(f32.data(), &quarter, 4);
    AudioClipResult fl = AudioClip::ParseWav(Wav(3, 1, 8000, 32, f32), "f.wav");
    ASSERT_TRUE(fl.IsOk());
    EXPECT_EQ(fl.Value().samples, (std::vector<float>{0.25f}));
}

TEST(AudioClipTest, DamagedOrUnsupportedWavIsAnErrorNamingTheFile) {
    // A sound file of 48 bytes, 44 of header and 4 of samples. Its first 30 bytes end inside the
    // format chunk, whose 16-byte body starts at byte 20, so only 10 of them are left.
    std::vector<uint8_t> good = Wav(1, 1, 8000, 16, {0, 0, 1, 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"adpcm", Wav(2, 1, 8000, 4, {0, 0}), "unsupported encoding"},
        {"no channels", Wav(1, 0, 8000, 16, {0, 0}), "channel count 0"},
        {"slow", Wav(1, 1, 10, 16, {0, 0}), "sample rate 10 Hz"},
        {"format cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30), "runs past the end"},
    };
    for (const Case& c : cases) {
        AudioClipResult r = AudioClip::ParseWav(c.bytes, std::string(c.what) + ".wav");
        EXPECT_FALSE(r.IsOk()) << c.what;
        EXPECT_NE(r.Error().find(std::string(c.what) + ".wav: "), std::string::npos) << r.Error();
        EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
    }
    // A truncated data chunk keeps the whole frames it has.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    AudioClipResult r = AudioClip::ParseWav(cut, "cut.wav");
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_EQ(r.Value().samples.size(), 1u);

    AudioClipResult missing = AudioClip::LoadWav("/nonexistent/dir/click.wav");
    EXPECT_EQ(missing.Error(), "/nonexistent/dir/click.wav: cannot open the file");
}

TEST(AudioClipTest, SetDataRejectsImpossibleSound) {
    CapturingLogSink log;
    AudioClip clip("Bad");
    // Two samples can't fill a frame of three channels. The next two cases have a sample that is
    // not a number and a rate of 10 Hz.
    EXPECT_FALSE(clip.SetData({3, 44100, {0, 0}}));
    EXPECT_FALSE(clip.SetData({1, 44100, {0, NAN}}));
    EXPECT_FALSE(clip.SetData({1, 10, {0}}));
    EXPECT_EQ(log.Count(LogLevel::Error, "AudioClip \"Bad\""), 3);
    // A refused SetData leaves the clip empty instead of half filled.
    EXPECT_EQ(clip.FrameCount(), 0);
}

TEST(AudioClipTest, TonesHaveTheirLengthPitchAndEnvelope) {
    ToneSpec spec;
    spec.frequency = 1000;
    spec.duration = 0.5f;
    spec.volume = 0.8f;
    spec.attack = 0.01f;
    spec.release = 0.01f;
    spec.sampleRate = 48000;
    auto clip = AudioClip::Tone("Beep", spec);
    EXPECT_EQ(clip->FrameCount(), 24000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    const auto& s = clip->Samples();
    int crossings = 0;
    float peak = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        // Adds 1 whenever neighbouring samples differ in sign, with zero counted as positive. The
        // ends of the tone may gain or lose a crossing, hence the tolerance of 4 below.
        crossings += (s[i - 1] < 0) != (s[i] < 0);
        peak = std::max(peak, std::fabs(s[i]));
    }
    EXPECT_NEAR(crossings, 1000, 4) << "two crossings per cycle, 500 cycles";
    // The fades last 0.01 s, or 480 samples, at each end, so the middle of the tone reaches the
    // full volume.
    EXPECT_NEAR(peak, 0.8f, 1e-3f);
    EXPECT_NEAR(s[0], 0.0f, 1e-6f) << "fades in";
    EXPECT_NEAR(s.back(), 0.0f, 1e-6f) << "fades out";

    spec.duration = 0;
    EXPECT_FALSE(AudioClip::Synthesize(spec).IsOk());
    // A valid duration again, so that the frequency is the only thing left to refuse: 30000 Hz is
    // above half of 48000.
    spec.duration = 1;
    spec.frequency = 30000;
    EXPECT_NE(AudioClip::Synthesize(spec).Error().find("half the sample rate"), std::string::npos);
}

}  // namespace
}  // namespace lh
