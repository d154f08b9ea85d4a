/*
 * Edits a symmetric table of layer pairs and fills it from the project's JSON settings. Parsing
 * starts from a table where everything collides, turns each listed layer into an index, clears the
 * pair through Set, and copies the table out only once the whole value has been accepted.
 */
#include "engine/physics/LayerMatrix.h"

#include <nlohmann/json.hpp>

namespace lh {

void LayerMatrix::Set(int a, int b, bool collide) {
    // Checked before the shifts, since shifting by a negative count or by 32 and more is
    // undefined.
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    auto& ra = rows_[static_cast<size_t>(a)];
    auto& rb = rows_[static_cast<size_t>(b)];
    if (collide) {
        // Both rows are written so that either lookup order agrees: for layers 3 and 11, bit 11 of
        // row 3 and bit 3 of row 11. With a == b both writes hit the same bit.
        ra |= 1u << b;
        rb |= 1u << a;
    } else {
        ra &= ~(1u << b);
        rb &= ~(1u << a);
    }
}

namespace {

// A layer given by name or index; -1 with `error` set when it is neither.
int ReadLayer(const nlohmann::json& j, const std::string& path, std::string& error) {
    if (j.is_number_integer()) {
        // Read as 64 bits so that the range is checked before narrowing; 4294967299 would
        // otherwise become 3 and pass.
        auto v = j.get<int64_t>();
        if (v < 0 || v >= Layers::kCount) {
            error = path + ": layer index " + std::to_string(v) + " is outside 0..31";
            return -1;
        }
        return static_cast<int>(v);
    }
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        int layer = Layers::NameToLayer(name);
        if (layer < 0) error = path + ": unknown layer \"" + name + "\"";
        return layer;
    }
    error = path + ": expected a layer name or index, found " + std::string(j.type_name());
    return -1;
}

}  // namespace

std::string LayerMatrix::FromJson(const nlohmann::json& value, LayerMatrix& out) {
    const std::string root = "layerCollisions";
    if (!value.is_object()) return root + ": expected an object, found " + std::string(value.type_name());
    LayerMatrix result;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() != "ignore") return root + "/" + it.key() + ": unknown key (expected \"ignore\")";
    }
    if (auto ignore = value.find("ignore"); ignore != value.end()) {
        const std::string path = root + "/ignore";
        if (!ignore->is_array())
            return path + ": expected an array of layer pairs, found " + ignore->type_name();
        for (size_t i = 0; i < ignore->size(); ++i) {
            const auto& pair = (*ignore)[i];
            const std::string at = path + "/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2) return at + ": expected a pair [layerA, layerB]";
            std::string error;
            int a = ReadLayer(pair[0], at + "/0", error);
            if (a < 0) return error;
            int b = ReadLayer(pair[1], at + "/1", error);
            if (b < 0) return error;
            result.Set(a, b, false);
        }
    }
    out = result;
    return {};
}

}  // namespace lh
