/*
 * Plays clips through the mixer by stepping engine frames and checks positions, endings and the
 * samples that come out. Clips are held at a constant level, so the mixed value can be worked out
 * by hand; a frame is 1/60 s, which is 800 output frames at 48000 Hz. Sources take part by being
 * enabled and playing, and the mixer sums them, applies the master volume and limits the result.
 * The mixer's output, volume and pause flag are static, so the fixture resets them after each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// `seconds` of a constant level, so that mixing is easy to check by hand.
std::unique_ptr<AudioClip> Constant(float seconds, float level = 0.5f, int rate = 48000, int channels = 1) {
    auto clip = std::make_unique<AudioClip>("Constant");
    AudioClipData d;
    d.channels = channels;
    d.frequency = rate;
    // Rounds to whole frames, then multiplies by the channels: 0.25 s at 48000 Hz in mono is 12000
    // samples.
    d.samples.assign(static_cast<size_t>(std::llround(seconds * rate)) * static_cast<size_t>(channels),
                     level);
    EXPECT_TRUE(clip->SetData(std::move(d)));
    return clip;
}

class AudioSourceTest : public test::EngineFixture {
protected:
    void TearDown() override {
        // The static mixer would otherwise keep pointing at an output that lived in the test body
        // and is already gone.
        AudioMixer::SetOutput(nullptr);
        AudioMixer::SetMasterVolume(1);
        AudioMixer::SetPaused(false);
        EngineFixture::TearDown();
    }
    // Puts a source on a new entity of its own. The clip stays the caller's, who keeps it alive
    // while it plays, and it may be null.
    AudioSource& Source(AudioClip* clip) {
        Entity* e = Entity::Create("Speaker");
        auto* s = e->AddComponent<AudioSource>();
        s->SetClip(clip);
        return *s;
    }
    // Frames of the fixed delta; the engine steps the mixer by each frame's unscaled delta.
    void Frames(int n) { StepFrames(n); }
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthInFramesOfTheFixedDelta) {
    struct Case {
        float seconds;
        int frames;  // length / (1/60 s)
    } cases[] = {{0.5f, 30}, {1.0f, 60}, {0.25f, 15}, {2.0f, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto clip = Constant(c.seconds);
        AudioSource& s = Source(clip.get());
        s.Play();
        // Stops one frame short of the end, so the test catches a clip that ends too early as well
        // as one that ends too late.
        Frames(c.frames - 1);
        EXPECT_TRUE(s.IsPlaying());
        EXPECT_NEAR(s.Time(), (c.frames - 1) / 60.0f, 1e-4f);
        Frames(1);
        EXPECT_FALSE(s.IsPlaying()) << "ended in frame " << c.frames;
        // A clip that ends by itself goes back to the start, just as Stop does.
        EXPECT_EQ(s.Time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, ScaledTimeDoesNotSlowPlayback) {
    auto clip = Constant(0.5f);
    AudioSource& s = Source(clip.get());
    // Scaled time stands still from here on, so only the unscaled delta can bring the clip to its
    // end.
    Time::SetTimeScale(0);
    s.Play();
    Frames(30);
    EXPECT_FALSE(s.IsPlaying()) << "sound runs on real time, like a pause menu's clicks";
}

TEST_F(AudioSourceTest, LoopPitchPauseAndStop) {
    auto clip = Constant(0.5f);
    AudioSource& s = Source(clip.get());
    s.loop = true;
    s.Play();
    // The clip lasts 30 frames, so 40 frames carry the position once round to frame 10.
    Frames(40);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 10 / 60.0f, 1e-4f) << "wrapped past the end";
    s.Pause();
    // Ten more frames must not move a paused source; the position stays at 10/60 s.
    Frames(10);
    EXPECT_TRUE(s.IsPaused());
    EXPECT_NEAR(s.Time(), 10 / 60.0f, 1e-4f);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_EQ(s.Time(), 0.0f);

    s.loop = false;
    s.pitch = 2;
    s.Play();
    // At pitch 2 the half second is used up in 15 frames, so it still plays after 14.
    Frames(14);
    EXPECT_TRUE(s.IsPlaying());
    Frames(1);
    EXPECT_FALSE(s.IsPlaying()) << "twice the rate: half the frames";

    s.Play();
    // Ten seconds is beyond the clip, so the position becomes its length: 0.5 s, or 0.5 * 48000 =
    // 24000 samples.
    s.SetTime(10);
    EXPECT_FLOAT_EQ(s.Time(), 0.5f) << "clamped to the clip";
    EXPECT_EQ(s.TimeSamples(), 24000);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    auto clip = Constant(1);
    AudioSource& s = Source(clip.get());
    s.playOnAwake = true;
    // Setting playOnAwake on a source that is already active does not start it, so the first
    // playback is started by hand.
    s.Play();
    Frames(5);
    s.GetEntity().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(AudioMixer::Sources().size(), 0u);
    s.GetEntity().SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    // Enabling starts afresh instead of going on from the five frames already played.
    EXPECT_EQ(s.Time(), 0.0f);

    CapturingLogSink log;
    // This disables the component while its entity stays active, the other way for a source to be
    // out of the mix.
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.IsPlaying()) << "it would never advance, so it does not start";
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled or inactive"), 1);
}

TEST_F(AudioSourceTest, MissingOrDestroyedClipsAreHarmless) {
    CapturingLogSink log;
    AudioSource& s = Source(nullptr);
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Play without a clip"), 1);
    auto clip = Constant(1);
    s.SetClip(clip.get());
    s.Play();
    // The clip is destroyed while it is playing; the source must notice within the next frame
    // instead of reading freed samples.
    clip.reset();
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Clip(), nullptr);
}

TEST_F(AudioSourceTest, MixerSumsPlayingSourcesIntoTheOutputFrameByFrame) {
    RecordingAudioOutput out(48000, 2);
    AudioMixer::SetOutput(&out);
    auto quiet = Constant(1, 0.25f);
    auto loud = Constant(1, 0.5f, 24000);  // half the output rate: resampled
    AudioSource& a = Source(quiet.get());
    AudioSource& b = Source(loud.get());
    b.volume = 0.5f;
    a.Play();
    b.Play();
    Frames(60);
    EXPECT_EQ(out.FrameCount(), 48000) << "one second of frames, however the deltas round";
    // 0.25 + 0.5 * 0.5 on both channels.
    EXPECT_NEAR(out.Samples()[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out.Samples()[1], 0.5f, 1e-6f);
    // Samples are interleaved left and right, so this is the right channel of frame 24000, half a
    // second in.
    EXPECT_NEAR(out.Samples()[2 * 24000 + 1], 0.5f, 1e-6f);

    out.Clear();
    // The first clip lasted exactly the 60 frames, so it has ended and has to be started again.
    a.Play();
    a.mute = false;
    b.Stop();
    AudioMixer::SetMasterVolume(0.5f);
    Frames(1);
    ASSERT_EQ(out.FrameCount(), 800);
    // The level of 0.25 at half master volume.
    EXPECT_NEAR(out.Samples()[0], 0.125f, 1e-6f);

    out.Clear();
    AudioMixer::SetPaused(true);
    Frames(3);
    // While paused the mixer writes nothing at all, not even silence.
    EXPECT_EQ(out.FrameCount(), 0);
    EXPECT_NEAR(a.Time(), 1 / 60.0f, 1e-5f) << "nothing advances while paused";
}

TEST_F(AudioSourceTest, ManyLoudSourcesAtOnceStayInsideTheSampleRangeWithoutFlatTops) {
    RecordingAudioOutput out(48000, 2);
    AudioMixer::SetOutput(&out);
    ToneSpec beep;
    beep.waveform = Waveform::Sine;
    beep.frequency = 440;
    beep.duration = 0.5f;
    beep.volume = 1;
    beep.sampleRate = 48000;
    auto sine = AudioClip::Tone("Beep", beep);
    auto constant = Constant(0.5f, 0.9f);
    // Twelve sines of level 1 and twelve constants of 0.9 can add up to 12 + 10.8 = 22.8.
    for (int i = 0; i < 24; ++i) Source(i % 2 ? sine.get() : constant.get()).Play();  // sums up to ~20x full scale
    Frames(20);
    ASSERT_EQ(out.FrameCount(), 16000);
    const std::vector<float>& v = out.Samples();
    float peak = 0;
    int atCeiling = 0;
    for (float x : v) {
        ASSERT_TRUE(std::isfinite(x));
        peak = std::max(peak, std::fabs(x));
        // Counts samples at the ceiling, with a small margin for rounding. A long run of them
        // would be a flattened wave.
        atCeiling += std::fabs(x) >= AudioLimiter::kCeiling - 1e-6f ? 1 : 0;
    }
    EXPECT_LE(peak, AudioLimiter::kCeiling);
    EXPECT_GT(peak, 0.9f) << "limited, not muted";
    // Hard clipping would pin nine tenths of this wave to the rail; the limiter only its crests.
    EXPECT_LT(atCeiling, static_cast<int>(v.size()) / 8);

    // Once the burst is over the gain recovers: a quiet sound passes unchanged.
    auto quiet = Constant(1, 0.25f);
    // The burst has 10 of its 30 frames left, so the last 20 of these are silent and the limiter's
    // gain can rise again.
    Frames(30);
    Source(quiet.get()).Play();
    Frames(30);
    // Drops what was recorded during the recovery, so that index 0 below is a sample from after
    // it.
    out.Clear();
    Frames(1);
    EXPECT_NEAR(out.Samples()[0], 0.25f, 1e-3f);
}

}  // namespace
}  // namespace lh
