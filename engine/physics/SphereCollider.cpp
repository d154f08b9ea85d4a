/*
 * Turns a local radius and the entity's scale into a Bullet sphere. Creation, refitting and volume
 * share one scaled radius, so they agree; a new radius only marks the shape dirty.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/Shapes.h"

namespace lh {

void SphereCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeDirty();
}

float SphereCollider::ScaledRadius(const Vector3& scale) const {
    // Radius 0.5 under scale (1, -3, 2) gives 1.5. The lower bound covers a zero radius or scale.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::max(radius_ * s, detail::kMinShapeExtent);
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& scale) const {
    return new btSphereShape(ScaledRadius(scale));
}

bool SphereCollider::RefitShape(btCollisionShape& shape, const Vector3& scale) const {
    // The cast below is valid only for a sphere; another shape is left untouched.
    if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    static_cast<btSphereShape&>(shape).setUnscaledRadius(ScaledRadius(scale));
    return true;
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = ScaledRadius(scale);
    return 4.0f / 3.0f * 3.14159265f * r * r * r;
}

}  // namespace lh
