/*
 * Turns a box's local size and the world scale into half extents, from which the shape is built,
 * refitted in place or measured for volume.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Shapes.h"

namespace lh {

namespace {
btVector3 HalfExtents(const Vector3& size, const Vector3& scale) {
    return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
            std::fabs(size.z * scale.z) * 0.5f};
}
}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    Vector3 s{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    if (s == size_) return;
    size_ = s;
    MarkShapeDirty();
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale) const {
    // The unit size is a placeholder: RefitBox sets the real extents, so new and refitted boxes go
    // through the same code.
    auto* box = new btBoxShape(btVector3(1, 1, 1));
    detail::RefitBox(*box, HalfExtents(size_, scale));
    return box;
}

bool BoxCollider::RefitShape(btCollisionShape& shape, const Vector3& scale) const {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    detail::RefitBox(static_cast<btBoxShape&>(shape), HalfExtents(size_, scale));
    return true;
}

float BoxCollider::Volume(const Vector3& scale) const {
    btVector3 h = HalfExtents(size_, scale);
    // Size (2, 1, 1) at scale (1, 3, 1) gives halves 1, 1.5 and 0.5, so 8 * 0.75 = 6.
    return 8.0f * h.x() * h.y() * h.z();
}

}  // namespace lh
