#pragma once
// A pooled coin picture that flies to the coin counter (see Coins). Declared beside the world
// coin, below the flow, because the flow warms its pool when it builds a level.
#include "framework/core/PoolableElement.h"

namespace lh {

class InGameCoinImage : public PoolableElement {};

}  // namespace lh
