#pragma once
// A pooled coin picture that flies to the coin counter (see Coins).
#include "framework/core/PoolableElement.h"

namespace lh {

class InGameCoinImage : public PoolableElement {};

}  // namespace lh
