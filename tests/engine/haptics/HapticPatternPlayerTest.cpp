#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/haptics/HapticPatternPlayer.h"

namespace lh {
namespace {

using Cmd = std::optional<RumbleCommand>;

// Pulses: 0.5 for [0, 25), pause for [25, 95), 1.0 for [95, 135) milliseconds after the start.
const HapticPulse kRise[] = {{25, 0.5f}, {70, 0.0f}, {40, 1.0f}};

TEST(HapticPatternPlayer, IssuesEachPulseWhenItsTimeComesForWhatIsLeftOfIt) {
    HapticPatternPlayer p;
    EXPECT_EQ(p.Start(kRise, 1000), Cmd(RumbleCommand{0.5f, 25}));
    EXPECT_TRUE(p.IsPlaying(1000));
    EXPECT_EQ(p.Advance(1010), std::nullopt);  // still the first pulse
    EXPECT_EQ(p.Advance(1024), std::nullopt);
    EXPECT_EQ(p.Advance(1025), Cmd(RumbleCommand{0.0f, 70}));
    EXPECT_EQ(p.Advance(1090), std::nullopt);
    EXPECT_EQ(p.Advance(1100), Cmd(RumbleCommand{1.0f, 35}));  // 5 ms late: 40 - 5 left
    EXPECT_TRUE(p.IsPlaying(1134));
    EXPECT_EQ(p.Advance(1135), std::nullopt);
    EXPECT_FALSE(p.IsPlaying(1135));
    EXPECT_EQ(p.Advance(2000), std::nullopt);
}

TEST(HapticPatternPlayer, ALateFrameSkipsPulsesThatAlreadyPassed) {
    HapticPatternPlayer p;
    ASSERT_TRUE(p.Start(kRise, 0));
    EXPECT_EQ(p.Advance(120), Cmd(RumbleCommand{1.0f, 15}));  // the pause passed entirely
    EXPECT_EQ(p.Advance(130), std::nullopt);

    ASSERT_TRUE(p.Start(kRise, 0));
    EXPECT_EQ(p.Advance(500), std::nullopt);  // the whole pattern passed: nothing late is played
    EXPECT_FALSE(p.IsPlaying(500));
}

TEST(HapticPatternPlayer, ANewPatternReplacesTheOneInProgress) {
    HapticPatternPlayer p;
    ASSERT_TRUE(p.Start(kRise, 0));
    ASSERT_TRUE(p.Advance(30));
    const HapticPulse tap[] = {{12, 0.9f}};
    EXPECT_EQ(p.Start(tap, 40), Cmd(RumbleCommand{0.9f, 12}));
    EXPECT_EQ(p.Advance(100), std::nullopt);  // the old pattern's last pulse does not come back
    EXPECT_FALSE(p.IsPlaying(52));
}

TEST(HapticPatternPlayer, OddPatternsAreTidiedUp) {
    HapticPatternPlayer p;
    EXPECT_EQ(p.Start({}, 0), std::nullopt);
    EXPECT_FALSE(p.IsPlaying(0));

    const HapticPulse odd[] = {{0, 1.0f}, {-5, 1.0f}, {10, 2.0f}, {10, -1.0f}};
    EXPECT_EQ(p.Start(odd, 0), Cmd(RumbleCommand{1.0f, 10}));  // empty pulses skipped, clamped
    EXPECT_EQ(p.Advance(10), Cmd(RumbleCommand{0.0f, 10}));
    EXPECT_EQ(p.Advance(5), std::nullopt);  // a clock that goes back issues nothing again

    // A clock read before the start counts as the start.
    EXPECT_EQ(p.Start(kRise, 100), Cmd(RumbleCommand{0.5f, 25}));
    EXPECT_EQ(p.Advance(50), std::nullopt);
    EXPECT_TRUE(p.IsPlaying(100));

    CapturingLogSink log;
    std::vector<HapticPulse> longOne(HapticPatternPlayer::kMaxPulses + 4, HapticPulse{10, 0.5f});
    ASSERT_TRUE(p.Start(longOne, 0));
    EXPECT_EQ(log.Count(LogLevel::Warning, "cut short"), 1);
    EXPECT_TRUE(p.IsPlaying(HapticPatternPlayer::kMaxPulses * 10 - 1));
    EXPECT_FALSE(p.IsPlaying(HapticPatternPlayer::kMaxPulses * 10));
}

}  // namespace
}  // namespace lh
