#pragma once
// Coin: a pooled coin placed in the world by a CoinSpawner. It has no behaviour: nothing
// collects a world coin (coins are paid through staff rewards), and its trigger contacts are
// ignored. Content gives it a kinematic body and a trigger collider.
#include "framework/core/PoolableElement.h"

namespace lh {

class Coin : public PoolableElement {};

}  // namespace lh
