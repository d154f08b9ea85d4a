/*
 * Converts eases to and from their names through one table indexed by enumerator value, and leaves
 * the curve maths to EaseCurves.h.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/tween/detail/EaseCurves.h"

namespace lh {

namespace {

// Entries must follow Ease's declaration order, since the index is the enumerator's value; a
// missing entry still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, Easing::kCount> kNames = {
    "Unset",        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart",
    "InQuint",      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",
    "OutCirc",      "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic",
    "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float Easing::Evaluate(Ease ease, float t) { return detail::curves::Evaluate(ease, t); }

std::string_view Easing::Name(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // With 32 names, a value cast from 40 reads as "Unset".
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace lh
