/*
 * Drives the coin counter of the real screens through the coins manager and global events, then
 * compares the text on the pill with the number behind it. An ordinary balance change updates the
 * text at once and bumps the pill, while a silent one leaves the counter behind until a count-up
 * or a reset catches it up.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/screens/Coins.h"
#include "tests/game/screens/ScreensFixture.h"

namespace lh {
namespace {

struct SoundCounter {
    int n = 0;
    void On() { ++n; }
};

class CoinsTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        StepFrames(60);
        coins_ = Find("Screens/Coins")->GetComponent<Coins>();
        pill_ = Find("Screens/Coins/Safe/Pill")->GetComponent<Base>();
    }
    void SetBalance(int n) {
        CoinsManager* m = CoinsManager::GetInstance();
        // The manager is given a difference, which is negative when the new balance is lower:
        // going from 1000000 to 0 passes -1000000.
        m->IncreaseCoins(n - m->GetCoinsCount());
    }
    std::string Shown() { return Find("Screens/Coins/Safe/Pill/Amount")->GetComponent<Text>()->GetText(); }
    Coins* coins_ = nullptr;
    Base* pill_ = nullptr;
};

TEST_F(CoinsTest, CounterAbbreviatesTheBalance) {
    // One decimal is kept and a zero decimal dropped: 1049 rounds to 1.0 and shows 1K, 1050 shows
    // 1.1K.
    const std::pair<int, const char*> cases[] = {
        {999, "999"}, {1000, "1K"}, {1049, "1K"}, {1050, "1.1K"}, {1000000, "1M"}, {0, "0"}};
    for (const auto& [balance, text] : cases) {
        SetBalance(balance);
        EXPECT_EQ(Shown(), text) << balance;
        EXPECT_EQ(coins_->GetCoinsCountInText(), balance);
    }
}

TEST_F(CoinsTest, ChangesCloseTogetherGiveOneBumpButEveryNumber) {
    SetBalance(10);
    // Lets the bump from 10 finish, so that the change to 11 starts a fresh one.
    StepFrames(30);
    SetBalance(11);
    StepFrames(4);
    const float mid = pill_->GetScaleX();
    EXPECT_GT(mid, 1.05f);
    SetBalance(12);
    StepFrames(3);
    SetBalance(13);
    EXPECT_EQ(Shown(), "13");
    EXPECT_GT(pill_->GetScaleX(), mid) << "the first bump goes on, not restarted from 1";
    StepFrames(9);  // 0.25 s after the first change: the one bump is over
    EXPECT_FLOAT_EQ(pill_->GetScaleX(), 1.0f);
    EXPECT_FALSE(pill_->IsAnySequenceRunning());
}

TEST_F(CoinsTest, CountUpWritesRisingValuesWithASoundEachStep) {
    SetBalance(10);
    StepFrames(30);
    // The stored balance is now 20 while the counter still shows 10, which gives the count-up a
    // gap to close.
    CoinsManager::GetInstance()->IncreaseCoinsWithoutNotify(10);
    SoundCounter sound;
    Events::RequestCoinCountChangedSound.Subscribe(&sound, &SoundCounter::On);
    Events::RequestCoinsUpdateToActual.Call(1.0f);
    EXPECT_TRUE(coins_->IsCoinsUpdateToActualAnimationRunning());
    int last = 10;
    bool rising = true;
    for (int i = 0; i < 70; ++i) {
        StepFrames(1);
        // Equal values are allowed, since ten coins spread over about sixty frames leave the whole
        // number unchanged on many of them.
        rising = rising && coins_->GetCoinsCountInText() >= last;
        last = coins_->GetCoinsCountInText();
    }
    Events::RequestCoinCountChangedSound.Unsubscribe(&sound, &SoundCounter::On);
    EXPECT_TRUE(rising);
    EXPECT_EQ(Shown(), "20");
    // Far more sounds than the ten coins added, so a step sounds even when the visible number
    // stays the same.
    EXPECT_GE(sound.n, 55) << "one sound per step of the count-up";
    EXPECT_FALSE(coins_->IsCoinsUpdateToActualAnimationRunning());
}

TEST_F(CoinsTest, ResetWritesTheStoredBalanceAndShowsTheCounter) {
    CoinsManager::GetInstance()->IncreaseCoinsWithoutNotify(7);
    Events::SettingsPopUpShown.Call();
    StepFrames(2);
    EXPECT_FALSE(coins_->IsShown());
    Events::AfterGenerationReset.Call();
    // No frame runs after the reset event, so showing the counter and writing the balance both
    // happen inside the call.
    EXPECT_TRUE(coins_->IsShown());
    EXPECT_EQ(coins_->GetCoinsCountInText(), CoinsManager::GetInstance()->GetCoinsCount());
}

}  // namespace
}  // namespace lh
