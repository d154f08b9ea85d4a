// The sound device through SDL's dummy driver (a device that plays nowhere), held paused so that
// nothing drains the queue while the test looks at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/scene/Entity.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioDeviceTest, QueuesBehindSilenceAndDropsWhatWouldExceedTheLatency) {
    AudioDeviceSettings s;
    s.sampleRate = 48000;
    s.channels = 2;
    s.maxLatencySeconds = 0.1f;  // 4800 frames
    s.primeSeconds = 0.025f;     // 1200 frames
    PlatformResult error;
    auto device = SdlAudioDevice::Open(s, error);
    ASSERT_TRUE(device) << error.Error();
    EXPECT_EQ(device->Driver(), "dummy");
    EXPECT_EQ(device->Channels(), 2);
    ASSERT_GT(device->SampleRate(), 0);
    const int rate = device->SampleRate();
    device->SetPaused(true);
    ASSERT_EQ(device->QueuedFrames(), 0);

    const int frame = rate / 60;
    std::vector<float> samples(static_cast<size_t>(frame) * 2, 0.25f);
    device->Submit(samples.data(), frame);
    // An empty queue gets the silence first, then the frame's samples.
    const int64_t prime = static_cast<int64_t>(0.025f * static_cast<float>(rate));
    EXPECT_EQ(device->QueuedFrames(), prime + frame);
    device->Submit(samples.data(), frame);
    EXPECT_EQ(device->QueuedFrames(), prime + 2 * frame);
    EXPECT_EQ(device->DroppedFrames(), 0);

    // Keep submitting: the queue never holds more than the latency allows; the rest is dropped
    // whole frames at a time.
    const int64_t limit = static_cast<int64_t>(0.1f * static_cast<float>(rate));
    for (int i = 0; i < 10; ++i) device->Submit(samples.data(), frame);
    EXPECT_LE(device->QueuedFrames(), limit);
    EXPECT_GT(device->QueuedFrames(), limit - frame);
    EXPECT_EQ(device->DroppedFrames() + device->QueuedFrames(), prime + 12 * frame);
    EXPECT_EQ(device->DroppedFrames() % frame, 0);

    // Pausing (the application went away) throws away what was queued.
    device->SetPaused(true);
    EXPECT_EQ(device->QueuedFrames(), 0);
}

class SdlAudioDeviceMixerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        AudioMixer::SetOutput(nullptr);
        EngineFixture::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SdlAudioDeviceMixerTest, TheMixerHandsEachFramesSoundToTheDevice) {
    PlatformResult error;
    auto device = SdlAudioDevice::Open({}, error);
    ASSERT_TRUE(device) << error.Error();
    device->SetPaused(true);
    AudioMixer::SetOutput(device.get());
    ToneSpec tone;
    tone.duration = 1;
    auto clip = AudioClip::Tone("beep", tone);
    AudioSource* source = Entity::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->Play();
    // A 50 ms frame: the prime of silence, then 50 ms of the tone at the device's rate.
    AudioMixer::Update(0.05f);
    const int rate = device->SampleRate();
    const int64_t prime = static_cast<int64_t>(AudioDeviceSettings{}.primeSeconds * static_cast<float>(rate));
    EXPECT_NEAR(static_cast<double>(device->QueuedFrames()), static_cast<double>(prime + rate / 20), 1.0);
    source->Stop();
}

TEST_F(SdlAudioDeviceTest, FailsWithTheReasonWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    PlatformResult error;
    EXPECT_FALSE(SdlAudioDevice::Open({}, error));
    EXPECT_NE(error.Error().find("SDL audio"), std::string::npos) << error.Error();

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDeviceSettings bad;
    bad.channels = 6;
    EXPECT_FALSE(SdlAudioDevice::Open(bad, error));
    EXPECT_NE(error.Error().find("6 channels"), std::string::npos) << error.Error();
}

}  // namespace
}  // namespace lh
