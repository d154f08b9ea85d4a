#pragma once
// Which layers collide with which: a symmetric 32 x 32 table of booleans, all true by default.
// Layer indices are Entity::Layer() values (0..31). Rigid-body contacts, trigger detection and
// the rope's particle collisions all consult it; queries take their own layer mask instead.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layers.h"

namespace lh {

class LayerMatrix {
public:
    static constexpr int kCount = Layers::kCount;

    LayerMatrix() { rows_.fill(kAllLayers); }

    /// Whether objects on layers a and b collide. Out-of-range layers never collide.
    bool Collides(int a, int b) const {
        if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
        return (rows_[static_cast<size_t>(a)] >> b) & 1u;
    }
    /// Sets the pair both ways (the table is symmetric). Out-of-range layers are ignored.
    void Set(int a, int b, bool collide);
    /// Bit b is set when `layer` collides with layer b; 0 for an out-of-range layer.
    LayerMask Mask(int layer) const {
        return layer >= 0 && layer < kCount ? rows_[static_cast<size_t>(layer)] : 0u;
    }
    void SetAll(bool collide) { rows_.fill(collide ? kAllLayers : 0u); }
    bool operator==(const LayerMatrix&) const = default;

    /// Reads the project settings' "layerCollisions" value into `out`:
    ///   {"ignore": [["Hand", "Hand"], ["Staff", 11]]}
    /// Every pair listed stops colliding; every other pair collides. A layer is a name known to
    /// Layers (the project's layer table must be loaded first) or an index 0..31. Returns ""
    /// on success, else a message naming the JSON path of the fault; `out` is then unchanged.
    [[nodiscard]] static std::string FromJson(const nlohmann::json& value, LayerMatrix& out);

private:
    std::array<LayerMask, kCount> rows_{};
};

}  // namespace lh
