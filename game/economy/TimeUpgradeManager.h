#pragma once
// TimeUpgradeManager: the upgrade of the seconds of play per level, levelled under "u.t" with the
// tables of UpgradeSettings::timeSettings. A purchase bursts an UpgradeParticle at the hand's tip
// and raises Events.CharacterTimeUpgraded. One per scene.
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/economy/IUpgradeManager.h"
#include "game/economy/UpgradeSettings.h"

namespace lh {

class TimeUpgradeManager : public IUpgradeManager<float> {
public:
    /// The last created manager; nullptr when none or once it is destroyed.
    static TimeUpgradeManager* GetInstance() { return s_instance.Get(); }

    std::string_view GetKey() const override { return "u.t"; }
    const std::vector<float>& GetValuesArray() const override { return settings.time; }
    const std::vector<int>& GetPricesArray() const override { return settings.price; }

    /// A copy of the loaded UpgradeSettings' record, taken when the manager is created.
    TimeSettings settings;

protected:
    void OnCreate() override;
    void OnUpgradeFailed() override {}
    void OnUpgradeSucceed() override;

private:
    static inline Ref<TimeUpgradeManager> s_instance;
    static inline const EngineEndReset engineEndReset_{s_instance};
};

}  // namespace lh
