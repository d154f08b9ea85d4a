/*
 * Looks up and edits the layer names of the current engine context; a layer's index is also its
 * bit in a mask.
 */
#include "engine/scene/Layers.h"

namespace lh {

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    const auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string kEmpty;
    if (layer < 0 || layer >= kCount) return kEmpty;
    return Names()[static_cast<size_t>(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // With the default names, "Default" and "UI" give 1 | 32 = 33.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::Reset() { ContextPart<LayersState>::Get() = LayersState{}; }

}  // namespace lh
