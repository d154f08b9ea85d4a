/*
 * Clamps the loop start: with 5 levels, -2 becomes 1 and 9 becomes 5.
 */
#include "game/flow/GameSettings.h"

namespace lh {

void GameSettings::LevelSettings::OnValidate() {
    if (loopLevelsFromLevel <= 0) loopLevelsFromLevel = 1;
    if (loopLevelsFromLevel > LevelsCount()) loopLevelsFromLevel = LevelsCount();
}

}  // namespace lh
