#pragma once
// HandLengthUpgradeManager: the upgrade of the hand's maximum length (world units), levelled under "u.l" with
// the tables of UpgradeSettings::lengthSettings. A purchase bursts an UpgradeParticle at the hand's tip and
// raises Events.CharacterHandLengthUpgraded. One per scene.
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/economy/IUpgradeManager.h"
#include "game/economy/UpgradeSettings.h"

namespace lh {

class HandLengthUpgradeManager : public IUpgradeManager<float> {
public:
    /// The last created manager; nullptr when none or once it is destroyed.
    static HandLengthUpgradeManager* GetInstance() { return s_instance.Get(); }

    std::string_view GetKey() const override { return "u.l"; }
    const std::vector<float>& GetValuesArray() const override { return settings.length; }
    const std::vector<int>& GetPricesArray() const override { return settings.price; }

    /// A copy of the loaded UpgradeSettings' record, taken when the manager is created.
    LengthSettings settings;

protected:
    void OnCreate() override;
    void OnUpgradeFailed() override {}
    void OnUpgradeSucceed() override;

private:
    static inline Ref<HandLengthUpgradeManager> s_instance;
    static inline const EngineEndReset engineEndReset_{s_instance};
};

}  // namespace lh
