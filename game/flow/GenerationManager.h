#pragma once
// GenerationManager: builds the level into the scene on every Events.Generation (step 6 of
// the reset chain): the previous level object is destroyed (at the end of the frame) and a
// copy of the current level's template is made at the world origin, with no parent. The
// per-staff effect pools are then warmed with the level's staff count.
#include <cstddef>

#include "engine/scene/Ref.h"
#include "framework/core/BaseSingleton.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Level.h"

namespace lh {

class GenerationManager : public BaseSingleton<GenerationManager> {
public:
    /// The level built last; empty before the first generation and once it has been destroyed.
    Level* GetSpawnedLevel() const { return spawnedLevel.Get(); }

    void OnGeneration();
    void DestroySpawnedLevel();
    void SpawnLevel();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void WarmStaffEffects(size_t staffCount);

    Ref<Level> spawnedLevel;
    GameSettings::LevelSettings settings;
};

}  // namespace lh
