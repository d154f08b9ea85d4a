/*
 * Builds the level label and writes it on enabling, so a level change while enabled does not alter
 * it.
 */
#include "game/screens/LevelText.h"

#include <string>

#include "game/flow/LevelsManager.h"

namespace lh {

std::string LevelText::Format(int level, bool withLevelPrefix, bool isCaps) {
    // isCaps has no effect here: level 7 gives "7" either way.
    if (!withLevelPrefix) return std::to_string(level);
    return (isCaps ? "LEVEL " : "Level ") + std::to_string(level);
}

void LevelText::OnCreate() {
    Base::OnCreate();
    text = GetComponent<Text>();
}

void LevelText::OnEnable() {
    Base::OnEnable();
    if (Text* t = text.Get()) t->SetText(Format(LevelsManager::GetLevel(), withLevelPrefix, isCaps));
}

}  // namespace lh
