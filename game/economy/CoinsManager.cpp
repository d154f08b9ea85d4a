/*
 * Applies each coin change to both the stored balance and a per-level counter, using sums that
 * stop at the integer limits. The header's public calls lead to the Util methods here, where the
 * notifying path is the silent one plus an event. The level figures restart on GameStarted, while
 * a level increase overwrites only the stored balance.
 */
#include "game/economy/CoinsManager.h"

#include <cstdint>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "game/economy/PlayerPrefsKeys.h"

namespace lh {

namespace {

// Sums beyond the 32-bit range stop at its ends instead of wrapping round: a balance that
// turned from huge to negative would lock the player out of everything.
int SaturatingAdd(int a, int64_t b) {
    // Widened first so the sum itself cannot overflow: 2147483647 + 1 becomes 2147483648 here and
    // is then cut back to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

}  // namespace

void CoinsManager::OnCreate() {
    BaseSingleton<CoinsManager>::OnCreate();
    Events::GameStarted.Subscribe(this, &CoinsManager::OnGameStarted);
    Events::RequestLevelIncrease.Subscribe(this, &CoinsManager::OnRequestLevelIncrease);
}

void CoinsManager::OnDestroy() {
    Events::GameStarted.Unsubscribe(this, &CoinsManager::OnGameStarted);
    Events::RequestLevelIncrease.Unsubscribe(this, &CoinsManager::OnRequestLevelIncrease);
    BaseSingleton<CoinsManager>::OnDestroy();
}

int CoinsManager::GetCoinsCount() const { return KeyValueStore::Main().GetInt(PlayerPrefsKeys::CoinsCountKey, 0); }

int CoinsManager::GetCoinsCountOnLevelWithoutMultiplier() const {
    // The multiplier is 0 until the first GameStarted, so this also prevents a division by zero.
    if (coinsMultiplierOnLevel == 0) return 0;
    return coinsCountOnLevel / coinsMultiplierOnLevel;
}

void CoinsManager::IncreaseCoinsUtil(int count) {
    if (count == 0) return;
    IncreaseCoinsWithoutNotifyUtil(count);
    Events::CoinsCountChanged.Call();
}

void CoinsManager::IncreaseCoinsWithoutNotifyUtil(int count) {
    // A negative count, as DecreaseCoins passes, lowers both figures.
    coinsCountOnLevel = SaturatingAdd(coinsCountOnLevel, count);
    KeyValueStore::Main().SetInt(PlayerPrefsKeys::CoinsCountKey, SaturatingAdd(GetCoinsCount(), count));
}

void CoinsManager::MultiplyCoinsUtil(int multiplier) {
    coinsMultiplierOnLevel = multiplier;
    // The level's coins are already in the balance, so only the difference is added: 40 coins with
    // multiplier 3 give 80 extra, making the level's count 120. Multiplier 1 gives 0 and therefore
    // raises no event.
    const int64_t extra = static_cast<int64_t>(coinsCountOnLevel) * (static_cast<int64_t>(multiplier) - 1);
    // Adding to 0 narrows the 64-bit product to int with the same limits.
    IncreaseCoins(SaturatingAdd(0, extra));
}

void CoinsManager::MultiplyCoinsUtilWithoutNotify(int multiplier) {
    coinsMultiplierOnLevel = multiplier;
    // Same sum as in MultiplyCoinsUtil, but sent down the silent path.
    const int64_t extra = static_cast<int64_t>(coinsCountOnLevel) * (static_cast<int64_t>(multiplier) - 1);
    IncreaseCoinsWithoutNotify(SaturatingAdd(0, extra));
}

void CoinsManager::OnGameStarted() {
    coinsCountOnLevel = 0;
    coinsMultiplierOnLevel = 1;
}

void CoinsManager::OnRequestLevelIncrease() {
    // Replaces the balance whatever it was, and leaves the level's counter alone.
    KeyValueStore::Main().SetInt(PlayerPrefsKeys::CoinsCountKey, kCoinsOnNewLevel);
    Events::CoinsCountChanged.Call();
}

}  // namespace lh
