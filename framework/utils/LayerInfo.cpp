/*
 * Resolves a layer name to its index and mask once, at construction.
 */
#include "framework/utils/LayerInfo.h"

#include <utility>

#include "engine/core/Log.h"

namespace lh {

LayerInfo::LayerInfo(std::string layerName)
    : layerName_(std::move(layerName)),
      layer_(Layers::NameToLayer(layerName_)),
      layerMask_(Layers::GetMask({layerName_})) {
    if (layer_ < 0) Log::Error("LayerInfo: no layer is named \"" + layerName_ + "\"");
}

}  // namespace lh
