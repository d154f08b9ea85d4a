/*
 * Keeps radius, total height and axis in local units and derives from them, through Scaled, the
 * radius and half segment that creation, refitting and volume share. A setter marks the shape
 * dirty only when its value really changes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/Shapes.h"

namespace lh {

void CapsuleCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::fabs(height);
    if (height == height_) return;
    height_ = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis),
                   this);
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    MarkShapeDirty();
}

void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& halfSegment) const {
    int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
    float radial = std::max(std::fabs(scale[b]), std::fabs(scale[c]));
    radius = std::max(radius_ * radial, detail::kMinShapeExtent);
    float height = height_ * std::fabs(scale[a]);
    // The caps take one radius off each end. With the default radius 0.5 and height 2 on y, scale
    // (1, 2, 1) gives height 4 and half segment 1.5; scale (3, 1, 1) gives radius 1.5, and 1 - 1.5
    // is held at 0, a sphere.
    halfSegment = std::max(0.0f, height * 0.5f - radius);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale) const {
    float r, h;
    Scaled(scale, r, h);
    return new detail::RefitCapsule(direction_, r, h);
}

bool CapsuleCollider::RefitShape(btCollisionShape& shape, const Vector3& scale) const {
    auto* capsule = dynamic_cast<detail::RefitCapsule*>(&shape);
    // Refit takes only lengths, so a capsule lying on another axis must be made anew after
    // SetDirection.
    if (!capsule || capsule->getUpAxis() != direction_) return false;
    float r, h;
    Scaled(scale, r, h);
    capsule->Refit(r, h);
    return true;
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, h;
    Scaled(scale, r, h);
    // A cylinder of length 2h plus one whole sphere from the two caps.
    return 3.14159265f * r * r * (2.0f * h + 4.0f / 3.0f * r);
}

}  // namespace lh
