#pragma once
// A half-line in world space, as cameras produce for screen points and casts consume.
#include "engine/core/Vector3.h"

namespace lh {

struct Ray {
    Vector3 origin;
    /// Unit length when made by a camera; GetPoint scales by it as given.
    Vector3 direction{0, 0, 1};

    constexpr Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}
    /// The point `distance` world units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace lh
