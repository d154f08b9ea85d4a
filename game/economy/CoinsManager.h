#pragma once
// CoinsManager: the coin balance, kept in the store under "coins" and read from it on every
// query (no copy in memory), and the coins earned on the current level. Every notifying
// change raises Events.CoinsCountChanged. The balance becomes 100 when the game moves on to
// the next level (Events.RequestLevelIncrease); a lost attempt keeps what it earned.
// The balance is not clamped: callers that spend check IsCoinsEnough first.
#include "framework/core/BaseSingleton.h"

namespace lh {

class CoinsManager : public BaseSingleton<CoinsManager> {
public:
    static constexpr int kCoinsOnNewLevel = 100;

    /// The stored balance (0 when absent).
    int GetCoinsCount() const;
    bool IsCoinsEnough(int count) const { return GetCoinsCount() >= count; }
    int GetCoinsCountOnLevel() const { return coinsCountOnLevel; }
    int GetCoinsMultiplierOnLevel() const { return coinsMultiplierOnLevel; }
    /// The level's coins divided by its multiplier (truncated); 0 while the multiplier is 0.
    int GetCoinsCountOnLevelWithoutMultiplier() const;

    /// Adds `count` to the balance and the level's coins and raises CoinsCountChanged; 0 does
    /// nothing at all.
    void IncreaseCoins(int count) { IncreaseCoinsUtil(count); }
    /// The same without the event (and without the test for 0, which changes nothing anyway).
    void IncreaseCoinsWithoutNotify(int count) { IncreaseCoinsWithoutNotifyUtil(count); }
    void DecreaseCoins(int count) { IncreaseCoins(-count); }
    void DecreaseCoinsWithoutNotify(int count) { IncreaseCoinsWithoutNotify(-count); }
    /// Sets the multiplier, then adds the level's coins times (multiplier - 1).
    void MultiplyCoinsOnLevel(int multiplier) { MultiplyCoinsUtil(multiplier); }
    void MultiplyCoinsOnLevelWithoutNotify(int multiplier) { MultiplyCoinsUtilWithoutNotify(multiplier); }

    void OnGameStarted();
    void OnRequestLevelIncrease();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void IncreaseCoinsUtil(int count);
    void IncreaseCoinsWithoutNotifyUtil(int count);
    void MultiplyCoinsUtil(int multiplier);
    void MultiplyCoinsUtilWithoutNotify(int multiplier);

    int coinsCountOnLevel = 0;
    int coinsMultiplierOnLevel = 0;
};

}  // namespace lh
