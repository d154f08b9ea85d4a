/*
 * The layer is built on the first call and then reused.
 */
#include "game/flow/GameLayers.h"

namespace lh {

const LayerInfo& GameLayers::Example() {
    static const LayerInfo layer("Example");
    return layer;
}

}  // namespace lh
