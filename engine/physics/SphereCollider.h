#pragma once
// A sphere collider of `radius` (local units) around the centre. Under a non-uniform scale the
// largest axis scale applies.
#include "engine/physics/Collider.h"

namespace lh {

class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    /// Negative values are taken as their magnitude.
    void SetRadius(float radius);

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;
    bool RefitShape(btCollisionShape& shape, const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    float ScaledRadius(const Vector3& scale) const;
    float radius_ = 0.5f;
};

}  // namespace lh
