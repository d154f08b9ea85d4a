/*
 * Checks the coin balance and the per-level count through the manager of a running game. The
 * balance lives in the key-value store, so tests set it there directly and read it back through
 * the manager, while an event counter shows which changes are announced.
 */
#include <gtest/gtest.h>

#include "game/economy/PlayerPrefsKeys.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class CoinsManagerTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteSingleLevel({{1, 0, 0, 0}});
        StartGame();
    }
};

TEST_F(CoinsManagerTest, AddingReadsAndWritesTheStoreAndNotifiesNonZeroChanges) {
    EXPECT_EQ(Coins().GetCoinsCount(), 0);
    EXPECT_TRUE(Coins().IsCoinsEnough(0));
    EXPECT_FALSE(Coins().IsCoinsEnough(1));
    EXPECT_EQ(Coins().GetCoinsCountOnLevelWithoutMultiplier(), 0) << "no game started yet";
    Store().SetInt(PlayerPrefsKeys::CoinsCountKey, 10);
    EXPECT_EQ(Coins().GetCoinsCount(), 10) << "no copy in memory";

    test::EventCounter changed(Events::CoinsCountChanged);
    Coins().IncreaseCoins(0);
    EXPECT_EQ(changed.Count(), 0);
    Coins().IncreaseCoins(5);
    EXPECT_EQ(Store().GetInt(PlayerPrefsKeys::CoinsCountKey), 15);
    EXPECT_EQ(changed.Count(), 1);
    // Only the 5 added through the manager count for the level; the 10 written straight to the
    // store do not.
    EXPECT_EQ(Coins().GetCoinsCountOnLevel(), 5);
    Coins().DecreaseCoinsWithoutNotify(20);
    EXPECT_EQ(Coins().GetCoinsCount(), -5) << "not clamped: callers check first";
    EXPECT_EQ(Coins().GetCoinsCountOnLevel(), -15);
    EXPECT_EQ(changed.Count(), 1);
}

TEST_F(CoinsManagerTest, MultiplyingTheLevelsCoins) {
    Events::RequestGameStart.Call();
    EXPECT_EQ(Coins().GetCoinsMultiplierOnLevel(), 1);
    Coins().IncreaseCoins(40);
    // Tripling 40 adds 80 to both the balance and the level's count, and 120 / 3 gives back the 40
    // earned before the multiplier.
    Coins().MultiplyCoinsOnLevel(3);
    EXPECT_EQ(Coins().GetCoinsCount(), 120);
    EXPECT_EQ(Coins().GetCoinsCountOnLevel(), 120);
    EXPECT_EQ(Coins().GetCoinsMultiplierOnLevel(), 3);
    EXPECT_EQ(Coins().GetCoinsCountOnLevelWithoutMultiplier(), 40);
}

TEST_F(CoinsManagerTest, ANewLevelStartsWithExactlyOneHundred) {
    // One balance below 100 and one above it, so that neither adding 100 nor topping up to 100
    // would pass.
    for (int before : {3, 5000}) {
        Store().SetInt(PlayerPrefsKeys::CoinsCountKey, before);
        test::EventCounter changed(Events::CoinsCountChanged);
        Events::RequestLevelIncrease.Call();
        EXPECT_EQ(Coins().GetCoinsCount(), 100);
        EXPECT_EQ(changed.Count(), 1);
    }
}

TEST_F(CoinsManagerTest, TheBalanceStopsAtTheEndsOfItsRange) {
    Store().SetInt(PlayerPrefsKeys::CoinsCountKey, 2147483600);
    // Only 47 fit below the largest 32-bit int, so the sum has to stop there instead of wrapping
    // to a negative balance.
    Coins().IncreaseCoins(1000);
    EXPECT_EQ(Coins().GetCoinsCount(), 2147483647);
}

}  // namespace
}  // namespace lh
