#pragma once
// A box collider: `size` (full edge lengths, local units) around the centre.
#include "engine/physics/Collider.h"

namespace lh {

class BoxCollider : public Collider {
public:
    const Vector3& Size() const { return size_; }
    /// Negative components are taken as their magnitude; sizes may change every frame at no cost.
    void SetSize(const Vector3& size);

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;
    bool RefitShape(btCollisionShape& shape, const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace lh
