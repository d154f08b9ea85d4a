#pragma once
// PlayerPrefsKeys: the names of the game's keys in the persistent key-value store. Every value
// is a 32-bit integer; booleans are 1 and 0 (PlayerPrefsX). No other key is read or written by
// the game's own code, apart from the sound switch, whose key belongs to the sound manager.
// The table sits with the coins and upgrades, the lowest folder that reads a key, so that the
// flow and the screens above can name the same keys.
//
// | key        | meaning                                  | default | written by                     |
// |------------|------------------------------------------|---------|--------------------------------|
// | "level"    | levels passed (shown level = this + 1)   | 0       | LevelsManager (+1), dev panel  |
// | "lvl.incr" | a level increase is due at the next reset| false   | GameManager                    |
// | "coins"    | coin balance                             | 0       | CoinsManager (=100 on increase)|
// | "u.l"      | hand length upgrade level                | 1       | upgrade manager (=1 on incr.)  |
// | "u.t"      | time upgrade level                       | 1       | upgrade manager (=1 on incr.)  |
// | "u.c"      | crusher upgrade level                    | 1       | upgrade manager (=1 on incr.)  |
// | "sound"    | sound switch                             | on      | sound manager                  |
// | "vibro"    | vibration switch (on exactly when 1)     | 1       | vibration manager              |

namespace lh {

class PlayerPrefsKeys {
public:
    PlayerPrefsKeys() = delete;

    static constexpr const char* LevelKey = "level";
    static constexpr const char* CoinsCountKey = "coins";
    static constexpr const char* RequestLevelIncreaseKey = "lvl.incr";
    static constexpr const char* VibrationKey = "vibro";
    static constexpr const char* UpgradeTimeKey = "u.t";
    static constexpr const char* UpgradeHandLengthKey = "u.l";
    static constexpr const char* UpgradeCrusherKey = "u.c";
};

}  // namespace lh
