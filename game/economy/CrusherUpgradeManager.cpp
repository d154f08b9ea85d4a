/*
 * Copies the crusher tables in before the shared start-up reads them, and follows each purchase
 * with a burst, then the event crusher parts listen to.
 */
#include "game/economy/CrusherUpgradeManager.h"

#include "framework/core/ScriptableManager.h"
#include "game/economy/UpgradeParticle.h"

namespace lh {

void CrusherUpgradeManager::OnCreate() {
    s_instance = this;
    settings = ScriptableManager::GetScriptableObject<UpgradeSettings>().crusherSettings;
    IUpgradeManager::OnCreate();
}

void CrusherUpgradeManager::OnUpgradeSucceed() {
    UpgradeParticle::PlayAtHandTip();
    Events::CrusherUpgraded.Call();
}

}  // namespace lh
