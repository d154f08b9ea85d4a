#pragma once
// The 32 named layers of the project (from the project settings file). Layer 0 is "Default".
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/ContextPart.h"

namespace lh {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

inline constexpr int kLayerCount = 32;

/// The layer names of one engine context: layer 0 "Default" and layer 5 "UI" until the project
/// settings name the rest.
struct LayersState {
    LayersState() {
        names[0] = "Default";
        names[5] = "UI";
    }
    std::array<std::string, kLayerCount> names;
};

/// The named layers of the current engine context.
class Layers {
public:
    static constexpr int kCount = kLayerCount;
    /// The layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" for an unnamed or out-of-range index.
    static const std::string& LayerToName(int layer);
    /// A mask with the bits of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer (index 0..31); used by the project settings loader and tests.
    static void SetName(int layer, std::string name);
    /// Back to the defaults: layer 0 "Default" and layer 5 "UI"; the project settings name the rest.
    static void Reset();

private:
    static std::array<std::string, kCount>& Names() { return ContextPart<LayersState>::Get().names; }
};

}  // namespace lh
