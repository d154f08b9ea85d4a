/*
 * Tests the static Haptics front end with a recording backend in place of a device, and the table
 * of preset patterns by itself. A call on Haptics goes to whichever backend is installed, and the
 * recorder keeps the requests in order for the test to inspect. The installed backend is state
 * shared by the whole process, so the fixture swaps it in and out around each test that uses it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/haptics/HapticPattern.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"

namespace lh {
namespace {

// Copies the pulses into a vector so that two patterns can be compared element by element.
std::vector<HapticPulse> PulsesOf(HapticPreset p) {
    auto s = HapticPatternFor(p);
    return {s.begin(), s.end()};
}

// Installs a recording backend for the test and puts the previous one back afterwards.
class HapticsTest : public ::testing::Test {
protected:
    // SetBackend returns the backend it replaces, which TearDown needs.
    void SetUp() override { previous_ = Haptics::SetBackend(&backend_); }
    // backend_ dies with the fixture, so the global pointer must be moved off it first.
    void TearDown() override { Haptics::SetBackend(previous_); }
    RecordingHapticsBackend backend_;
    IHapticsBackend* previous_ = nullptr;
};

TEST_F(HapticsTest, PresetsAndVibrationReachTheBackendInOrder) {
    Haptics::PlayPreset(HapticPreset::Success);
    Haptics::PlayPreset(HapticPreset::RigidImpact);
    Haptics::Vibrate();
    Haptics::PlayPreset(HapticPreset::Failure);
    Haptics::Update();

    using Kind = RecordingHapticsBackend::Request::Kind;
    const auto& r = backend_.Requests();
    // Five calls leave four requests, because Update is counted apart. The assert also guards the
    // indexing below.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, Kind::Pattern);
    EXPECT_EQ(r[0].preset, HapticPreset::Success);
    EXPECT_EQ(r[0].pulses, PulsesOf(HapticPreset::Success));
    EXPECT_EQ(r[1].preset, HapticPreset::RigidImpact);
    EXPECT_EQ(r[1].pulses, PulsesOf(HapticPreset::RigidImpact));
    EXPECT_EQ(r[2].kind, Kind::Vibrate);
    EXPECT_EQ(r[3].preset, HapticPreset::Failure);
    EXPECT_EQ(backend_.PlayCount(HapticPreset::Success), 1);
    EXPECT_EQ(backend_.PlayCount(HapticPreset::Warning), 0);
    EXPECT_EQ(backend_.VibrateCount(), 1);
    EXPECT_EQ(backend_.UpdateCount(), 1);
}

TEST_F(HapticsTest, NoBackendIsQuietAndSetBackendHandsBackThePreviousOne) {
    EXPECT_EQ(&Haptics::Backend(), &backend_);
    EXPECT_EQ(Haptics::SetBackend(nullptr), &backend_);
    CapturingLogSink log;
    Haptics::PlayPreset(HapticPreset::Success);
    Haptics::Vibrate();
    Haptics::Update();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(backend_.Requests().empty());
    // Getting nullptr back shows that no backend was in place during the calls above.
    EXPECT_EQ(Haptics::SetBackend(&backend_), nullptr);
}

// Count lies one past the last preset and 200 far beyond it; each logs one error, and neither
// reaches the backend.
TEST_F(HapticsTest, AValueOutsideThePresetsIsAnErrorThatPlaysNothing) {
    CapturingLogSink log;
    Haptics::PlayPreset(HapticPreset::Count);
    Haptics::PlayPreset(static_cast<HapticPreset>(200));
    EXPECT_TRUE(backend_.Requests().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a haptic preset"), 2);
}

TEST(HapticPattern, EveryPresetIsAPlayablePatternWithAName) {
    std::set<std::string> names;
    // The cast relies on the presets being numbered from 0 without gaps.
    for (int i = 0; i < kHapticPresetCount; ++i) {
        const auto preset = static_cast<HapticPreset>(i);
        const auto name = std::string(HapticPresetName(preset));
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        // insert reports false in second when an earlier preset already has this name.
        EXPECT_TRUE(names.insert(name).second);
        auto pulses = HapticPatternFor(preset);
        // front() and back() on an empty pattern would be undefined, so the test stops here.
        ASSERT_FALSE(pulses.empty());
        // A pattern begins and ends with something felt; pauses sit only between pulses.
        EXPECT_GT(pulses.front().intensity, 0.0f);
        EXPECT_GT(pulses.back().intensity, 0.0f);
        int total = 0;
        for (const HapticPulse& p : pulses) {
            EXPECT_GT(p.durationMs, 0);
            EXPECT_GE(p.intensity, 0.0f);
            EXPECT_LE(p.intensity, 1.0f);
            total += p.durationMs;
        }
        // Pauses count towards the total: Success is 25 + 70 + 40 = 135 ms.
        EXPECT_LE(total, 500) << "feedback is a moment, not a buzz";
    }
    EXPECT_EQ(HapticPresetName(HapticPreset::RigidImpact), "rigid_impact");
    // A value outside the presets yields an empty pattern, so callers can loop over the result
    // without a check.
    EXPECT_TRUE(HapticPatternFor(HapticPreset::Count).empty());
    // The three the game's outcomes and taps use must feel different from one another.
    EXPECT_NE(PulsesOf(HapticPreset::Success), PulsesOf(HapticPreset::Failure));
    EXPECT_NE(PulsesOf(HapticPreset::Success), PulsesOf(HapticPreset::RigidImpact));
    EXPECT_NE(PulsesOf(HapticPreset::Failure), PulsesOf(HapticPreset::RigidImpact));
}

}  // namespace
}  // namespace lh
