#pragma once
// GameSettings: the game's settings asset (content/resources/GameSettings.json), found by type
// through ScriptableManager. It holds the countdown warning time and the ordered level list.
//
// After the last level the game loops over the tail of the list that starts at level
// loopLevelsFromLevel (1-based). OnValidate brings that number into [1, number of levels];
// the running game relies on it and on there being at least one level.
#include <vector>

#include "engine/content/Template.h"
#include "engine/scene/Ref.h"
#include "framework/core/IAutoLoadableScriptable.h"

namespace lh {

class GameSettings : public IAutoLoadableScriptable {
public:
    struct LevelSettings {
        /// First level (1-based) of the looped tail.
        int loopLevelsFromLevel = 1;
        /// Level templates in play order: level n uses levels[n - 1] while n <= levels.size().
        std::vector<Ref<Template>> levels;

        /// 0 or less becomes 1, then anything above the number of levels becomes that number.
        void OnValidate();
        int LevelsCount() const { return static_cast<int>(levels.size()); }
    };

    /// Seconds of remaining time at which the countdown warns once.
    float warnAboutTimeElapseTime = 5.0f;
    LevelSettings levelSettings;

    void OnValidate() { levelSettings.OnValidate(); }
};

}  // namespace lh
