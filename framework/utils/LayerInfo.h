#pragma once
// LayerInfo: a layer name resolved once to its layer index and its one-layer mask.
#include <string>

#include "engine/scene/Layers.h"

namespace lh {

class LayerInfo {
public:
    /// Looks the name up in the project's layers, so construct it after the project settings
    /// have named them. An unknown name logs an error and gives layer −1 and an empty mask.
    explicit LayerInfo(std::string layerName);

    const std::string& GetLayerName() const { return layerName_; }
    /// The layer index, or −1 when no layer has the name.
    int GetLayer() const { return layer_; }
    /// The mask with only this layer's bit; 0 when no layer has the name.
    LayerMask GetLayerMask() const { return layerMask_; }

private:
    std::string layerName_;
    int layer_;
    LayerMask layerMask_;
};

}  // namespace lh
