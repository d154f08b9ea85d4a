#pragma once
// IUpgradeManager<T>: the bookkeeping shared by the three upgrades — the stored level, the
// value it gives, the price of the next step and the purchase. A subclass names its store key
// and its two tables (see UpgradeSettings for their meaning) and says what a purchase
// announces.
//
// The level is read from the store on every query (default 1). A stored level outside
// 1..number of values (an old or edited save) is reported and put back in range when the
// manager is created, and every query clamps it as well, so a bad save can never index past a
// table. A level without a price entry, or with a negative one, is not for sale.
//
// On Events.RequestLevelIncrease (the reset after a won level) the level goes back to 1
// without any event: the users pick the new value up through the reset that follows.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"

namespace lh {

namespace upgrade_detail {
/// CoinsManager's IsCoinsEnough; false (with an error) when there is no coins manager.
bool IsCoinsEnough(int price, const Component& asker);
/// CoinsManager's DecreaseCoins.
void DecreaseCoins(int price);
/// Logs what is wrong with a value/price table pair; nothing when it is sound.
void ReportTableFaults(std::string_view key, size_t values, size_t prices, const Component& owner);
}  // namespace upgrade_detail

template <class T>
class IUpgradeManager : public Component {
public:
    /// The stored level, 1..GetMaxLevel() (1 when nothing is stored).
    int GetLevel() const {
        const int stored = KeyValueStore::Main().GetInt(GetKey(), 1);
        return std::clamp(stored, 1, std::max(GetMaxLevel(), 1));
    }
    /// The number of value entries.
    int GetMaxLevel() const { return static_cast<int>(GetValuesArray().size()); }
    bool IsMaxLevel() const { return GetLevel() >= GetMaxLevel(); }
    /// Value entry GetLevel() - 1; T{} when the table is empty.
    T GetValue() const {
        const std::vector<T>& values = GetValuesArray();
        return values.empty() ? T{} : values[static_cast<size_t>(GetLevel() - 1)];
    }
    /// The last value entry; T{} when the table is empty.
    T GetMaxValue() const {
        const std::vector<T>& values = GetValuesArray();
        return values.empty() ? T{} : values.back();
    }
    /// The price of the step to the next level (price entry GetLevel()); -1 at the top level and
    /// when the table has no price for that step.
    int GetPrice() const {
        if (IsMaxLevel()) return -1;
        const std::vector<int>& prices = GetPricesArray();
        const auto level = static_cast<size_t>(GetLevel());
        return level < prices.size() ? prices[level] : -1;
    }
    bool IsCoinsEnoughForUpgrade() const { return upgrade_detail::IsCoinsEnough(GetPrice(), *this); }
    /// Below the top level, for sale, and affordable.
    bool IsUpgradeAvailable() const { return !IsMaxLevel() && GetPrice() >= 0 && IsCoinsEnoughForUpgrade(); }

    /// Buys one level: spends the price (Events.CoinsCountChanged is raised while the stored
    /// level is still the old one), stores the next level, then OnUpgradeSucceed(). When the
    /// upgrade is not available nothing changes but OnUpgradeFailed(), and the result is false.
    bool TryUpgrade() {
        if (!IsUpgradeAvailable()) {
            OnUpgradeFailed();
            return false;
        }
        upgrade_detail::DecreaseCoins(GetPrice());
        KeyValueStore::Main().SetInt(GetKey(), GetLevel() + 1);
        OnUpgradeSucceed();
        return true;
    }

    /// Stores level 1.
    void OnRequestLevelIncrease() { KeyValueStore::Main().SetInt(GetKey(), 1); }

    /// The store key of the level ("u.l", "u.t", "u.c").
    virtual std::string_view GetKey() const = 0;
    virtual const std::vector<T>& GetValuesArray() const = 0;
    virtual const std::vector<int>& GetPricesArray() const = 0;

protected:
    IUpgradeManager() = default;

    /// Subscribes to the level increase. A subclass takes its tables first, then calls this,
    /// so that the table check and the stored-level repair see them.
    void OnCreate() override {
        Events::RequestLevelIncrease.Subscribe(this, &IUpgradeManager::OnRequestLevelIncrease);
        upgrade_detail::ReportTableFaults(GetKey(), GetValuesArray().size(), GetPricesArray().size(), *this);
        RepairStoredLevel();
    }
    void OnDestroy() override {
        Events::RequestLevelIncrease.Unsubscribe(this, &IUpgradeManager::OnRequestLevelIncrease);
    }

    virtual void OnUpgradeFailed() = 0;
    virtual void OnUpgradeSucceed() = 0;

private:
    void RepairStoredLevel() {
        KeyValueStore& store = KeyValueStore::Main();
        const std::string_view key = GetKey();
        if (!store.HasKey(key)) return;
        const int stored = store.GetInt(key, 1);
        const int level = GetLevel();
        if (stored == level) return;
        Log::Error("Stored upgrade level \"" + std::string(key) + "\" = " + std::to_string(stored) +
                       " is outside 1.." + std::to_string(std::max(GetMaxLevel(), 1)) + "; using " +
                       std::to_string(level),
                   this);
        store.SetInt(key, level);
    }
};

}  // namespace lh
