#pragma once
// GameLayers: the game's named layers.
#include "framework/utils/LayerInfo.h"

namespace lh {

class GameLayers {
public:
    GameLayers() = delete;

    /// The layer named "Example". Resolved at first use, so after the project settings have
    /// named the layers (a static built at start-up would resolve before them).
    static const LayerInfo& Example();
};

}  // namespace lh
