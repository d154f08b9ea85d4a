/*
 * Supplies the hand length tables to the shared upgrade logic, which checks them and repairs the
 * stored level, so the copy has to come first.
 */
#include "game/economy/HandLengthUpgradeManager.h"

#include "framework/core/ScriptableManager.h"
#include "game/economy/UpgradeParticle.h"

namespace lh {

void HandLengthUpgradeManager::OnCreate() {
    s_instance = this;
    settings = ScriptableManager::GetScriptableObject<UpgradeSettings>().lengthSettings;
    IUpgradeManager::OnCreate();
}

void HandLengthUpgradeManager::OnUpgradeSucceed() {
    UpgradeParticle::PlayAtHandTip();
    Events::CharacterHandLengthUpgraded.Call();
}

}  // namespace lh
