#pragma once
// LevelsManager: the player's level number and the template that belongs to it. The number
// lives in the store ("level": levels passed); GetLevel() is the 1-based number shown to the
// player and sent to analytics. Past the end of the list the levels loop over its tail from
// loopLevelsFromLevel. The settings and the loop indices are process-wide, taken from the
// game settings asset when the manager is created.
#include <vector>

#include "framework/core/BaseSingleton.h"
#include "game/flow/GameSettings.h"

namespace lh {

class LevelsManager : public BaseSingleton<LevelsManager> {
public:
    /// Stored "level" + 1.
    static int GetLevel();
    static int GetLevelsCount();
    /// The template index of the current level: level - 1 within the list, then the looped tail.
    static int GetLevelIndex();
    /// 1 within the list; then (level - loopLevelsFromLevel) / tail length + 1.
    static int GetLevelLoops();
    /// The level list in use; empty until a manager has been created.
    static const GameSettings::LevelSettings& GetSettings() { return settings; }

    /// Stores "level" + 1.
    void OnRequestLevelIncrease();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline GameSettings::LevelSettings settings;
    static inline std::vector<int> loopedLevelIndexes;
    static inline const EngineEndReset engineEndReset_{settings, loopedLevelIndexes};
};

}  // namespace lh
