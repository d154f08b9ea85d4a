/*
 * Derives the level number, template index and loop count from the stored count of passed levels.
 * The count is read again on each call, so an increase shows at the next query with no cached
 * number to refresh. Index and loop count also need the settings and the tail list, which are
 * filled in at creation.
 */
#include "game/flow/LevelsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "framework/utils/Extensions.h"
#include "framework/utils/PlayerPrefsX.h"
#include "game/economy/PlayerPrefsKeys.h"

namespace lh {

void LevelsManager::OnCreate() {
    BaseSingleton<LevelsManager>::OnCreate();
    settings = ScriptableManager::GetScriptableObject<GameSettings>().levelSettings;
    // The settings have to be copied first, because GetLevelsCount() reads them. The - 1 turns the
    // 1-based level into a template index.
    loopedLevelIndexes = Extensions::CreateFillFromToArray(settings.loopLevelsFromLevel - 1, GetLevelsCount());
    Events::RequestLevelIncrease.Subscribe(this, &LevelsManager::OnRequestLevelIncrease);
}

void LevelsManager::OnDestroy() {
    Events::RequestLevelIncrease.Unsubscribe(this, &LevelsManager::OnRequestLevelIncrease);
    BaseSingleton<LevelsManager>::OnDestroy();
}

// A stored value outside [0, largest - 1] can only come from a damaged save; reading it as the
// nearest valid one keeps every index in range and the + 1 from overflowing.
int LevelsManager::GetLevel() {
    const int32_t stored = KeyValueStore::Main().GetInt(PlayerPrefsKeys::LevelKey, 0);
    return std::clamp(stored, 0, std::numeric_limits<int32_t>::max() - 1) + 1;
}

int LevelsManager::GetLevelsCount() { return settings.LevelsCount(); }

int LevelsManager::GetLevelIndex() {
    const int level = GetLevel();
    if (level <= GetLevelsCount()) return level - 1;
    return Extensions::CircleIndexElement(loopedLevelIndexes, level - settings.loopLevelsFromLevel);
}

int LevelsManager::GetLevelLoops() {
    const int level = GetLevel();
    if (level <= GetLevelsCount()) return 1;
    // With 5 levels looping from level 3 the tail has 3 entries: level 8 gives 5 / 3 + 1 = 2,
    // level 9 gives 6 / 3 + 1 = 3.
    return (level - settings.loopLevelsFromLevel) / static_cast<int>(loopedLevelIndexes.size()) + 1;
}

void LevelsManager::OnRequestLevelIncrease() { PlayerPrefsX::Increment(PlayerPrefsKeys::LevelKey, 0); }

}  // namespace lh
