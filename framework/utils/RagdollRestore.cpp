/*
 * Looks up and caches the bodies and colliders below an entity, and copies the bodies' local poses
 * out and back. The four accessors refresh the cache before returning from it, so Save(),
 * Restore() and the header's loops get their lists through them. Save() fills three vectors that
 * share one index, and Restore() walks them by that index.
 */
#include "framework/utils/RagdollRestore.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace lh {

template <class Body, class Col>
void RagdollRestoreBase<Body, Col>::Refresh() {
    // Looked up once, and again when the root body or collider went away (the ragdoll was
    // rebuilt); an entity that never had a root body does not look again for it.
    const bool rootGone = (hadRootBody_ && !cachedRootBody_) || (hadRootCollider_ && !cachedRootCollider_);
    // Only the root handles trigger a new lookup. A child body destroyed alone leaves an empty
    // handle in the list, which is why the loops test each one.
    if (looked_ && !rootGone) return;
    looked_ = true;
    cachedRootBody_ = GetComponent<Body>();
    cachedRootCollider_ = GetComponent<Col>();
    hadRootBody_ = !cachedRootBody_.IsEmpty();
    hadRootCollider_ = !cachedRootCollider_.IsEmpty();
    std::vector<Body*> b;
    GetEntity().template GetComponentsInChildren<Body>(b, false);
    cachedBodies_.assign(b.begin(), b.end());
    std::vector<Col*> c;
    GetEntity().template GetComponentsInChildren<Col>(c, false);
    cachedColliders_.assign(c.begin(), c.end());
}

template <class Body, class Col>
Body* RagdollRestoreBase<Body, Col>::rootBody() {
    Refresh();
    return cachedRootBody_.Get();
}

template <class Body, class Col>
Col* RagdollRestoreBase<Body, Col>::rootCollider() {
    Refresh();
    return cachedRootCollider_.Get();
}

template <class Body, class Col>
const std::vector<Ref<Body>>& RagdollRestoreBase<Body, Col>::bodies() {
    Refresh();
    return cachedBodies_;
}

template <class Body, class Col>
const std::vector<Ref<Col>>& RagdollRestoreBase<Body, Col>::colliders() {
    Refresh();
    return cachedColliders_;
}

template <class Body, class Col>
void RagdollRestoreBase<Body, Col>::Save() {
    transforms.clear();
    positions.clear();
    rotations.clear();
    for (const Ref<Body>& b : bodies()) {
        Body* body = b.Get();
        // Skipping before all three pushes keeps the vectors equally long, so one index means one
        // body in each.
        if (!body) continue;
        Transform& t = body->GetTransform();
        transforms.emplace_back(&t);
        positions.push_back(t.LocalPosition());
        rotations.push_back(t.LocalRotation());
    }
}

template <class Body, class Col>
void RagdollRestoreBase<Body, Col>::Restore(bool withRoot) {
    if (transforms.empty() && !bodies().empty()) {
        Log::Error(GetEntity().Name() + ": ragdoll restore before any Save(); nothing to restore", this);
        return;
    }
    for (size_t i = 0; i < transforms.size(); ++i) {
        Transform* t = transforms[i].Get();
        // The root is recognised by its transform, as the saved lists hold no bodies.
        if (!t || (!withRoot && t == &GetTransform())) continue;
        t->SetLocalPosition(positions[i]);
        t->SetLocalRotation(rotations[i]);
    }
}

// The header declares these two extern, so their code has to be generated here.
template class RagdollRestoreBase<Rigidbody, Collider>;
template class RagdollRestoreBase<Rigidbody2D, Collider2D>;

}  // namespace lh
