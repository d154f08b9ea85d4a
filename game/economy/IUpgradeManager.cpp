/*
 * Links the upgrade template to the coin balance and the log without the template's header having
 * to include CoinsManager.
 */
#include "game/economy/IUpgradeManager.h"

#include "game/economy/CoinsManager.h"

namespace lh::upgrade_detail {

bool IsCoinsEnough(int price, const Component& asker) {
    CoinsManager* coins = CoinsManager::GetInstance();
    if (coins == nullptr) {
        Log::Error("Upgrade \"" + asker.Name() + "\" found no CoinsManager to pay with", &asker);
        return false;
    }
    return coins->IsCoinsEnough(price);
}

void DecreaseCoins(int price) {
    // IsCoinsEnough has just found the manager; this runs right after it in the same call.
    CoinsManager::GetInstance()->DecreaseCoins(price);
}

void ReportTableFaults(std::string_view key, size_t values, size_t prices, const Component& owner) {
    const std::string where = "Upgrade \"" + owner.Name() + "\" (\"" + std::string(key) + "\"): ";
    if (values == 0) Log::Error(where + "the value table is empty; the upgrade has no level", &owner);
    // The step from level L costs price entry L. With 5 values and 4 prices, the step from level 4
    // to 5 would read entry 4, which does not exist, so GetPrice gives -1 and the level cannot be
    // bought.
    if (prices < values)
        Log::Error(where + "the price table has " + std::to_string(prices) + " entries for " +
                       std::to_string(values) + " levels; levels without a price are not for sale",
                   &owner);
}

}  // namespace lh::upgrade_detail
