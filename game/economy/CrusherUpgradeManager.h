#pragma once
// CrusherUpgradeManager: the upgrade of the crusher's width and model index, levelled under "u.c" with the
// tables of UpgradeSettings::crusherSettings. A purchase bursts an UpgradeParticle at the hand's tip
// and raises Events.CrusherUpgraded. One per scene.
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/economy/IUpgradeManager.h"
#include "game/economy/UpgradeSettings.h"

namespace lh {

class CrusherUpgradeManager : public IUpgradeManager<int> {
public:
    /// The last created manager; nullptr when none or once it is destroyed.
    static CrusherUpgradeManager* GetInstance() { return s_instance.Get(); }

    std::string_view GetKey() const override { return "u.c"; }
    const std::vector<int>& GetValuesArray() const override { return settings.upgradeIndex; }
    const std::vector<int>& GetPricesArray() const override { return settings.price; }

    /// A copy of the loaded UpgradeSettings' record, taken when the manager is created.
    CrusherSettings settings;

protected:
    void OnCreate() override;
    void OnUpgradeFailed() override {}
    void OnUpgradeSucceed() override;

private:
    static inline Ref<CrusherUpgradeManager> s_instance;
    static inline const EngineEndReset engineEndReset_{s_instance};
};

}  // namespace lh
