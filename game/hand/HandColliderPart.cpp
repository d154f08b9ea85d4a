#include "game/hand/HandColliderPart.h"

#include "engine/physics/Rigidbody.h"

namespace lh {

void HandColliderPart::OnCreate() {
    PoolableElement::OnCreate();
    boxCollider_ = GetComponent<BoxCollider>();
    // A part that a template forgot to make kinematic would fall with gravity instead of following.
    if (Rigidbody* body = GetComponent<Rigidbody>(); body && !body->IsKinematic()) body->SetKinematic(true);
}

void HandColliderPart::UpdateCollider(const Vector3& position, const Vector3& forward, float length) {
    SetPosition(position);
    if (forward.SqrMagnitude() > 1e-12f) GetTransform().SetForward(forward);
    if (BoxCollider* box = boxCollider_.Get()) {
        const Vector3 size = box->Size();
        box->SetSize({size.x, size.y, length});
        const Vector3 center = box->Center();
        box->SetCenter({center.x, center.y, length * 0.5f});
    }
}

}  // namespace lh
