#pragma once
// A capsule collider: a segment along local axis `direction` (0 = x, 1 = y, 2 = z) swept by a
// sphere of `radius`; `height` is the total length including both caps (a height below twice
// the radius gives a sphere). Under scale, the direction axis scales the height and the larger
// of the other two scales the radius.
#include "engine/physics/Collider.h"

namespace lh {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    /// 0, 1 or 2; another value is refused with an error.
    void SetDirection(int axis);

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;
    bool RefitShape(btCollisionShape& shape, const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    void Scaled(const Vector3& scale, float& radius, float& halfSegment) const;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace lh
