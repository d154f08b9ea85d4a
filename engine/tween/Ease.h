#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end) maps to the share of
// the way its value has moved. The standard set, each in, out and in-out; Back and Elastic
// overshoot (their values leave [0, 1] between the ends).
#include <cstdint>
#include <optional>
#include <string_view>

namespace lh {

enum class Ease : uint8_t {
    /// No ease of its own: the tween engine's default ease applies (Linear unless configured).
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {
/// Number of Ease values, Unset included.
inline constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased value at progress `t` (clamped to [0, 1]); every curve gives 0 at 0 and 1 at 1.
/// Unset evaluates as Linear: resolve it against the engine's default before calling.
float Evaluate(Ease ease, float t);
/// The enumerator's name ("OutBack"); content files use these names.
std::string_view Name(Ease ease);
/// The ease with that exact name, or nothing.
std::optional<Ease> FromName(std::string_view name);
}  // namespace Easing

}  // namespace lh
