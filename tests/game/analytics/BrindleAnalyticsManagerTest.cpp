/*
 * Plays attempts through the game's events and compares the progress lines that reach the
 * analytics outbox. Each test that plays first writes a level and a stored level number, then
 * starts the engine, because the game has to find both at its start. Events then stand in for the
 * player, and OutboxLines flushes the client and returns what was written. The last test swaps
 * platforms and engines to see when the tracking question is asked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/analytics/BrindleAnalyticsManager.h"
#include "game/economy/PlayerPrefsKeys.h"
#include "game/economy/Staff.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class BrindleAnalyticsManagerTest : public test::GameFixture {
protected:
    void TearDown() override {
        // The platform is process-wide, so the iPhone setting of one test would otherwise carry
        // over into the next.
        Application::SetPlatform(RuntimePlatform::LinuxDesktop);
        GameFixture::TearDown();
    }
    /// Eight staff standing, the stored level set to show `level`.
    void StartAtLevel(int level) {
        std::vector<test::StaffSpec> staff;
        // x runs from -3.0 to 2.6, inside the table's half width of 4, so nobody falls and only
        // DestroyStaff removes staff. Each of the eight is worth 12.5 percent of progress.
        for (int i = 0; i < 8; ++i) staff.push_back({50, -3.0f + 0.8f * static_cast<float>(i), 0, 0});
        WriteSingleLevel(staff);
        // Temp().Write takes a path relative to the temp folder, so that prefix and its slash are
        // cut off. The stored number counts from zero: level 7 is saved as 6.
        const std::string save = GetEngine().Config().saveDir.substr(Temp().Path().size() + 1);
        Temp().Write(save + "/prefs.json",
                     R"({"version": 1, "values": {"level": {"int": )" + std::to_string(level - 1) + "}}}");
        StartGame();
        StepFrames(1);  // the manager starts (and initialises the client) in its first frame
    }
    void DestroyStaff(int count) {
        std::vector<Staff*> staff;
        SpawnedLevel()->GetEntity().GetComponentsInChildren(staff);
        // Calls the trigger's handler directly instead of letting bodies fall. The index is not
        // checked, so count must not exceed the staff still in the level.
        for (int i = 0; i < count; ++i) staff[static_cast<size_t>(i)]->OnTriggerDestroyTrigger();
        StepFrames(1);
    }
    static bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }
};

TEST_F(BrindleAnalyticsManagerTest, ALostAttemptReportsItsProgressTruncated) {
    StartAtLevel(7);
    Events::RequestGameStart.Call();
    // Three of eight is 37.5 percent, which must arrive as 37 and not 38.
    DestroyStaff(3);
    Events::TimeElapsed.Call();
    const std::vector<std::string> lines = OutboxLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Has(lines[0], R"("status":"start","id":"level_007")")) << lines[0];
    EXPECT_FALSE(Has(lines[0], "score"));
    EXPECT_TRUE(Has(lines[1], R"("status":"fail","id":"level_007","score":37)")) << lines[1];
}

TEST_F(BrindleAnalyticsManagerTest, AWonAttemptSendsOneCompleteForTheLevelPlayed) {
    StartAtLevel(42);
    Events::RequestGameStart.Call();
    Events::AllStaffDestroyed.Call();
    // The repeated report must add no line: the outbox holds start, complete and the next start,
    // three in all.
    Events::AllStaffDestroyed.Call();
    Events::RequestForceReset.Call();  // the level advances only now
    Events::RequestGameStart.Call();
    const std::vector<std::string> lines = OutboxLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[1], R"("status":"complete","id":"level_042","score":100)")) << lines[1];
    EXPECT_TRUE(Has(lines[2], R"("status":"start","id":"level_043")")) << lines[2];
}

TEST_F(BrindleAnalyticsManagerTest, IdentifiersHaveAtLeastThreeDigits) {
    EXPECT_EQ(BrindleAnalyticsManager::ProgressionIdentifier(1), "level_001");
    EXPECT_EQ(BrindleAnalyticsManager::ProgressionIdentifier(42), "level_042");
    EXPECT_EQ(BrindleAnalyticsManager::ProgressionIdentifier(1234), "level_1234");
}

// The client is process-wide and initialises once, so what is seen here is the question: only
// iOS asks, and an answer that comes after the manager has gone reaches nobody.
TEST_F(BrindleAnalyticsManagerTest, OnlyIPhoneAsksForTrackingAndALateAnswerIsSafe) {
    struct Prompt : ITrackingAuthorizationPrompt {
        std::function<void(TrackingAuthorization)> answer;
        int asked = 0;
        void Request(std::function<void(TrackingAuthorization)> a) override {
            ++asked;
            answer = std::move(a);
        }
    } prompt;
    AnalyticsClient::Main().SetTrackingPrompt(&prompt);
    StartAtLevel(1);
    EXPECT_EQ(prompt.asked, 0);

    FreshEngine();
    Application::SetPlatform(RuntimePlatform::IPhone);
    StartAtLevel(1);
    EXPECT_EQ(prompt.asked, 1);
    ASSERT_TRUE(prompt.answer);
    FreshEngine();  // the scene, and its manager, go before the player answers
    prompt.answer(TrackingAuthorization::Denied);
    EXPECT_TRUE(AnalyticsClient::Main().IsInitialized());
    AnalyticsClient::Main().SetTrackingPrompt(nullptr);
}

}  // namespace
}  // namespace lh
