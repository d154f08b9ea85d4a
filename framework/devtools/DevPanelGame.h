#pragma once
// What the developer panel needs from the game it is built into: how many levels there are
// (for the level grid) and how to grant coins. The framework knows no game class, so the game
// installs these once at start-up; until then the grid is empty and adding coins does nothing.
#include <functional>

namespace lh {

struct DevPanelGame {
    /// Number of levels the panel offers (zero-based indices 0..count-1).
    std::function<int()> levelsCount;
    /// Adds `count` coins to the balance, announcing the change.
    std::function<void(int count)> addCoins;

    static DevPanelGame& Current();
};

}  // namespace lh
