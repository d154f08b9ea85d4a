#pragma once
// HandColliderPart: one box of the hand's body, spanning two consecutive rope points. Its object
// carries a kinematic rigid body, so the box is moved and pushes staff out of its way. The parts
// stay out of their pool through the level reset; only HandCollider returns them.
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Ref.h"
#include "framework/core/PoolableElement.h"

namespace lh {

class HandColliderPart : public PoolableElement {
public:
    /// Puts the box's start at `position`, its local z along `forward`, `length` long.
    void UpdateCollider(const Vector3& position, const Vector3& forward, float length);
    bool IsReturnToPoolWithAllElements() const override { return false; }
    BoxCollider* GetPartCollider() const { return boxCollider_.Get(); }

protected:
    void OnCreate() override;

private:
    Ref<BoxCollider> boxCollider_;
};

}  // namespace lh
