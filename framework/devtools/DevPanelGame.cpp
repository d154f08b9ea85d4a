/*
 * Keeps one process-wide set of game hooks, constructed on first use.
 */
#include "framework/devtools/DevPanelGame.h"

namespace lh {

DevPanelGame& DevPanelGame::Current() {
    static DevPanelGame game;
    return game;
}

}  // namespace lh
