/*
 * Replaces the level whenever Generation is raised: the old copy is destroyed, the template at the
 * current level index is instantiated, and the effect pools are filled for its staff. GameManager
 * raises that event within its reset chain, after pooled elements have been returned. Broken
 * settings end in a ConfigurationError, whereas a template without a Level root is only logged.
 */
#include "game/flow/GenerationManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/Events.h"
#include "framework/core/Pool.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "game/economy/Coin.h"
#include "game/economy/CrashParticle.h"
#include "game/economy/InGameCoinImage.h"
#include "game/economy/StaffRewardInfo.h"
#include "game/flow/LevelsManager.h"

namespace lh {

void GenerationManager::OnCreate() {
    BaseSingleton<GenerationManager>::OnCreate();
    // The level settings are copied here, so changes made to the asset after this point do not
    // reach this manager.
    settings = ScriptableManager::GetScriptableObject<GameSettings>().levelSettings;
    Events::Generation.Subscribe(this, &GenerationManager::OnGeneration);
}

void GenerationManager::OnDestroy() {
    Events::Generation.Unsubscribe(this, &GenerationManager::OnGeneration);
    BaseSingleton<GenerationManager>::OnDestroy();
}

void GenerationManager::OnGeneration() {
    DestroySpawnedLevel();
    SpawnLevel();
}

void GenerationManager::DestroySpawnedLevel() {
    // Before the first level the reference is empty and there is nothing to destroy.
    if (Level* level = spawnedLevel.Get()) World::Destroy(&level->GetEntity());
}

void GenerationManager::SpawnLevel() {
    const int index = LevelsManager::GetLevelIndex();
    // The index is zero-based: with 5 levels, 0 to 4 pass and 5 throws. With an empty list no
    // index passes.
    if (index < 0 || index >= settings.LevelsCount())
        throw ConfigurationError("GameSettings has no level template at index " + std::to_string(index));
    const Template* level = settings.levels[static_cast<size_t>(index)].Get();
    if (!level) throw ConfigurationError("GameSettings: level " + std::to_string(index) + " is not loaded");
    Entity* copy = level->Instantiate(Vector3::Zero(), Quaternion::Identity());
    spawnedLevel = copy ? copy->GetComponent<Level>() : nullptr;
    if (copy && !spawnedLevel.Get())
        Log::Error("level template \"" + level->Name() + "\" has no Level component on its root", copy);
    if (Level* spawned = spawnedLevel.Get()) WarmStaffEffects(static_cast<size_t>(spawned->GetStaffCount()));
}

// The count applies to each pool separately: for 12 staff, a scene with all four pools is asked
// for 48 elements in total.
void GenerationManager::WarmStaffEffects(size_t staffCount) {
    // Every staff can fall in one burst: each one's coin, pop-up, crash particle and coin image
    // are made now, so that play copies no template. A scene without one of the pools skips it.
    const std::type_index types[] = {typeid(StaffRewardInfo), typeid(CrashParticle), typeid(Coin),
                                     typeid(InGameCoinImage)};
    for (const std::type_index& type : types)
        if (PoolsManager::FindPool(type)) PoolsManager::Prewarm(type, staffCount);
}

}  // namespace lh
