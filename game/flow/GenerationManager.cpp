#include "game/flow/GenerationManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/flow/LevelsManager.h"

namespace lh {

void GenerationManager::OnCreate() {
    BaseSingleton<GenerationManager>::OnCreate();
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
    if (Level* level = spawnedLevel.Get()) World::Destroy(&level->GetEntity());
}

void GenerationManager::SpawnLevel() {
    const int index = LevelsManager::GetLevelIndex();
    if (index < 0 || index >= settings.LevelsCount())
        throw ConfigurationError("GameSettings has no level template at index " + std::to_string(index));
    const Template* level = settings.levels[static_cast<size_t>(index)].Get();
    if (!level) throw ConfigurationError("GameSettings: level " + std::to_string(index) + " is not loaded");
    Entity* copy = level->Instantiate(Vector3::Zero(), Quaternion::Identity());
    spawnedLevel = copy ? copy->GetComponent<Level>() : nullptr;
    if (copy && !spawnedLevel.Get())
        Log::Error("level template \"" + level->Name() + "\" has no Level component on its root", copy);
}

}  // namespace lh
