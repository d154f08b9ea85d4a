#pragma once
// The base of the 2D colliders (data only: nothing simulates or queries them).
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace lh {

class Rigidbody2D;

class Collider2D : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }
    /// Offset of the shape in the entity's local plane.
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset) { offset_ = offset; }
    /// The 2D body on this entity or its nearest ancestor, or nullptr.
    Rigidbody2D* AttachedRigidbody() const;

protected:
    Collider2D() = default;

private:
    bool isTrigger_ = false;
    Vector2 offset_;
};

}  // namespace lh
