/*
 * Tests the attempt cycle of GameManager: the splash at start, the reset chain, the single outcome
 * of an attempt, and what a win or a loss leaves in the save. Tests raise the request events and
 * watch the answers through event counters, the static flags and the stored preferences. The flags
 * belong to no engine, so a test that acts out a restart has to clear them itself.
 */
#include <gtest/gtest.h>

#include "framework/utils/PlayerPrefsX.h"
#include "game/economy/PlayerPrefsKeys.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class GameManagerTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteSingleLevel({{5, 0, 0, 0}, {5, 1.5f, 0, 0}});
    }
};

TEST_F(GameManagerTest, TheSplashBuildsTheFirstLevelOnAFreshSave) {
    test::EventCounter generation(Events::Generation);
    StartGame();
    EXPECT_EQ(generation.Count(), 1);
    ASSERT_NE(SpawnedLevel(), nullptr);
    EXPECT_EQ(SpawnedLevel()->GetEntity().Name(), "TestLevel");
    EXPECT_EQ(SpawnedLevel()->GetStartStaffCount(), 2);
    EXPECT_EQ(Coins().GetCoinsCount(), 0);
    // HasKey is used because a read with a default could not tell a missing key from a stored
    // value.
    EXPECT_FALSE(Store().HasKey(PlayerPrefsKeys::LevelKey)) << "a reset alone writes nothing";
}

// The chain's steps in their order, each run to completion before the next.
TEST_F(GameManagerTest, ForcedResetRaisesTheChainInOrder) {
    StartGame();
    struct Recorder {
        std::string order;
        void A() { order += "D"; }
        void B() { order += "I"; }
        void C() { order += "B"; }
        void D() { order += "G"; }
        void E() { order += "1"; }
        void F() { order += "2"; }
        void G() { order += "3"; }
    } r;
    Events::BeforeDataReinitializationReset.Subscribe(&r, &Recorder::A);
    Events::RequestLevelIncrease.Subscribe(&r, &Recorder::B);
    Events::BeforeGenerationReset.Subscribe(&r, &Recorder::C);
    Events::Generation.Subscribe(&r, &Recorder::D);
    Events::AfterGenerationPreReset.Subscribe(&r, &Recorder::E);
    Events::AfterGenerationReset.Subscribe(&r, &Recorder::F);
    Events::AfterGenerationPostReset.Subscribe(&r, &Recorder::G);
    PlayerPrefsX::SetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, true);
    Events::RequestForceReset.Call();
    // The increase step runs only while this flag is set, so the second pass lacks the I: DIBG123,
    // then DBG123.
    PlayerPrefsX::SetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, false);
    Events::RequestForceReset.Call();
    // The events outlive the local recorder, so each subscription must be removed before it goes
    // out of scope.
    Events::BeforeDataReinitializationReset.Unsubscribe(&r, &Recorder::A);
    Events::RequestLevelIncrease.Unsubscribe(&r, &Recorder::B);
    Events::BeforeGenerationReset.Unsubscribe(&r, &Recorder::C);
    Events::Generation.Unsubscribe(&r, &Recorder::D);
    Events::AfterGenerationPreReset.Unsubscribe(&r, &Recorder::E);
    Events::AfterGenerationReset.Unsubscribe(&r, &Recorder::F);
    Events::AfterGenerationPostReset.Unsubscribe(&r, &Recorder::G);
    EXPECT_EQ(r.order, "DIBG123DBG123");
}

TEST_F(GameManagerTest, OfferedResetRunsOneSplashPerOffer) {
    StartGame();
    test::EventCounter splash(Events::RequestSplash);
    test::EventCounter generation(Events::Generation);
    Events::RequestReset.Call();
    EXPECT_EQ(splash.Count(), 0) << "no offer, no splash";
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    // The first request used up the offer, so this one does nothing.
    Events::RequestReset.Call();
    EXPECT_EQ(splash.Count(), 1);
    EXPECT_EQ(generation.Count(), 1) << "the stand-in splash forces the reset";
    EXPECT_FALSE(GameManager::IsResetAvailable());
}

TEST_F(GameManagerTest, EachOutcomeAtMostOncePerAttemptAndTheFirstWins) {
    StartGame();
    test::EventCounter started(Events::GameStarted);
    test::EventCounter won(Events::GameSucceed);
    test::EventCounter lost(Events::GameLosed);
    Events::RequestGameStart.Call();
    Events::RequestGameStart.Call();
    EXPECT_EQ(started.Count(), 1);

    // Won, then the time runs out in the same frame: still won.
    Events::AllStaffDestroyed.Call();
    Events::TimeElapsed.Call();
    Events::AllStaffDestroyed.Call();
    EXPECT_EQ(won.Count(), 1);
    EXPECT_EQ(lost.Count(), 0);
    EXPECT_TRUE(GameManager::IsGameSucceed());
    EXPECT_TRUE(PlayerPrefsX::GetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, false));

    // The reverse order in the next attempt: lost. The forced reset cleared every flag.
    PlayerPrefsX::SetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, false);
    Events::RequestForceReset.Call();
    EXPECT_FALSE(GameManager::IsGameStarted() || GameManager::IsGameSucceed() || GameManager::IsGameLosed());
    Events::RequestGameStart.Call();
    EXPECT_EQ(started.Count(), 2);
    Events::TimeElapsed.Call();
    Events::AllStaffDestroyed.Call();
    // The counters run over both attempts: the one win is from the first, the one loss from the
    // second.
    EXPECT_EQ(won.Count(), 1);
    EXPECT_EQ(lost.Count(), 1);
    EXPECT_TRUE(GameManager::IsGameLosed());
    EXPECT_FALSE(PlayerPrefsX::GetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, false));
}

TEST_F(GameManagerTest, AWonLevelAdvancesAtTheNextStartOfTheApplication) {
    StartGame();
    Store().SetInt(PlayerPrefsKeys::CoinsCountKey, 5000);
    Events::RequestGameStart.Call();
    Events::AllStaffDestroyed.Call();
    StepFrames(1);  // the store is flushed at the end of the frame

    // The player quits before pressing next; the application starts again on the same save.
    MakeEngine(GetEngine().Config());
    GameManager::ResetFlagsForTests();
    InstallGame(GetEngine());
    // Subscribed before StartGame, because the increase is raised during the start itself.
    test::EventCounter increase(Events::RequestLevelIncrease);
    StartGame();
    EXPECT_EQ(increase.Count(), 1);
    EXPECT_EQ(Store().GetInt(PlayerPrefsKeys::LevelKey), 1);
    // The 5000 coins stored before the win come down to 100 as the level advances.
    EXPECT_EQ(Store().GetInt(PlayerPrefsKeys::CoinsCountKey), 100);
    // With a default of true a missing key would fail here, so the start must have stored false,
    // and a further start will not advance again.
    EXPECT_FALSE(PlayerPrefsX::GetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, true));
}

TEST_F(GameManagerTest, LosingAndReplayingKeepsLevelAndCoins) {
    StartGame();
    Events::RequestGameStart.Call();
    Coins().IncreaseCoins(37);
    Events::TimeElapsed.Call();
    // A reset request counts only after an offer, so this has to come before it.
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    EXPECT_EQ(Store().GetInt(PlayerPrefsKeys::LevelKey), 0);
    EXPECT_EQ(Coins().GetCoinsCount(), 37);
    EXPECT_EQ(Coins().GetCoinsCountOnLevel(), 37) << "cleared only by the next start";
    // The reset leaves the level's own coin count standing; starting the next attempt is what
    // clears it, while the total stays.
    Events::RequestGameStart.Call();
    EXPECT_EQ(Coins().GetCoinsCountOnLevel(), 0);
}

}  // namespace
}  // namespace lh
