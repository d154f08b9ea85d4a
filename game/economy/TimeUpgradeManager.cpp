/*
 * Takes the play time tables before the shared start-up checks them, and on a purchase plays the
 * burst before raising the event.
 */
#include "game/economy/TimeUpgradeManager.h"

#include "framework/core/ScriptableManager.h"
#include "game/economy/UpgradeParticle.h"

namespace lh {

void TimeUpgradeManager::OnCreate() {
    s_instance = this;
    settings = ScriptableManager::GetScriptableObject<UpgradeSettings>().timeSettings;
    IUpgradeManager::OnCreate();
}

void TimeUpgradeManager::OnUpgradeSucceed() {
    UpgradeParticle::PlayAtHandTip();
    Events::CharacterTimeUpgraded.Call();
}

}  // namespace lh
