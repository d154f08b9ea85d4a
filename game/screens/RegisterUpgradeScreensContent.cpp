#include "engine/content/TypeRegistry.h"
#include "framework/core/ScriptableManager.h"
#include "framework/devtools/DevPanelGame.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameSettings.h"

namespace lh {

namespace {

// The developer panel lives in the framework; it learns this game's levels and coins here.
void BindDevPanelToGame() {
    DevPanelGame& game = DevPanelGame::Current();
    game.levelsCount = [] {
        if (!ScriptableManager::HasScriptableObject<GameSettings>()) return 0;
        return ScriptableManager::GetScriptableObject<GameSettings>().levelSettings.LevelsCount();
    };
    game.addCoins = [](int count) {
        if (CoinsManager* coins = CoinsManager::GetInstance()) coins->IncreaseCoins(count);
    };
}

}  // namespace

void RegisterUpgradeScreensContent(TypeRegistry& r) {
    (void)r;
    BindDevPanelToGame();
}

}  // namespace lh
