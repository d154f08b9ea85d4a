/*
 * Finds a 2D collider's body by searching its own entity, then its ancestors.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Rigidbody2D.h"

namespace lh {

Rigidbody2D* Collider2D::AttachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

}  // namespace lh
