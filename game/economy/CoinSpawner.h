#pragma once
// CoinSpawner: level content that, when created, takes one Coin from the pool and puts it at
// its own world position and rotation. It keeps no reference; the reset returns the coin.
#include "engine/scene/Component.h"

namespace lh {

class CoinSpawner : public Component {
protected:
    void OnCreate() override;
};

}  // namespace lh
