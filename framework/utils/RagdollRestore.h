#pragma once
// Ragdoll restore: saves the local poses of every body of a ragdoll (the bodies on this
// entity and its active children) and puts them back; switches their velocity, kinematic
// state, trigger state, layer (and, in 3D, active state) with or without the root body (the
// one on this entity). Bodies and colliders are looked up on first use and again whenever
// the root body or collider has been destroyed.
//
// Restoring before any Save() has nothing to restore and does nothing (logged).
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace lh {

template <class Body, class Col>
class RagdollRestoreBase : public Component {
public:
    std::vector<Ref<Transform>> transforms;
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;

    Body* rootBody();
    Col* rootCollider();
    const std::vector<Ref<Body>>& bodies();
    const std::vector<Ref<Col>>& colliders();

    void Save();
    void RestoreWithRoot() { Restore(true); }
    void RestoreWithoutRoot() { Restore(false); }
    void ResetVelocityWithRoot() { EachBody(true, [](Body& b) { ZeroVelocity(b); }); }
    void ResetVelocityWithoutRoot() { EachBody(false, [](Body& b) { ZeroVelocity(b); }); }
    void SetKinematicWithRoot(bool k) { EachBody(true, [k](Body& b) { b.SetKinematic(k); }); }
    void SetKinematicWithoutRoot(bool k) { EachBody(false, [k](Body& b) { b.SetKinematic(k); }); }
    void SetIsTriggerWithRoot(bool t) { EachCollider(true, [t](Col& c) { c.SetTrigger(t); }); }
    void SetIsTriggerWithoutRoot(bool t) { EachCollider(false, [t](Col& c) { c.SetTrigger(t); }); }
    void SetLayerWithRoot(int layer) { EachBody(true, [layer](Body& b) { b.GetEntity().SetLayer(layer); }); }
    void SetLayerWithoutRoot(int layer) { EachBody(false, [layer](Body& b) { b.GetEntity().SetLayer(layer); }); }

protected:
    template <class F>
    void EachBody(bool withRoot, F&& f) {
        Body* root = rootBody();
        for (const Ref<Body>& b : bodies())
            if (Body* body = b.Get(); body && (withRoot || body != root)) f(*body);
    }
    template <class F>
    void EachCollider(bool withRoot, F&& f) {
        Col* root = rootCollider();
        for (const Ref<Col>& c : colliders())
            if (Col* col = c.Get(); col && (withRoot || col != root)) f(*col);
    }

private:
    static void ZeroVelocity(Rigidbody& b) {
        b.SetVelocity({});
        b.SetAngularVelocity({});
    }
    static void ZeroVelocity(Rigidbody2D& b) {
        b.SetVelocity({});
        b.SetAngularVelocity(0.0f);
    }
    void Restore(bool withRoot);
    void Refresh();

    bool looked_ = false;
    bool hadRootBody_ = false;
    bool hadRootCollider_ = false;
    Ref<Body> cachedRootBody_;
    Ref<Col> cachedRootCollider_;
    std::vector<Ref<Body>> cachedBodies_;
    std::vector<Ref<Col>> cachedColliders_;
};

class RagdollRestore3D : public RagdollRestoreBase<Rigidbody, Collider> {
public:
    void SetActiveWithRoot(bool active) { EachBody(true, [active](Rigidbody& b) { b.GetEntity().SetActive(active); }); }
    void SetActiveWithoutRoot(bool active) {
        EachBody(false, [active](Rigidbody& b) { b.GetEntity().SetActive(active); });
    }
};

class RagdollRestore2D : public RagdollRestoreBase<Rigidbody2D, Collider2D> {};

extern template class RagdollRestoreBase<Rigidbody, Collider>;
extern template class RagdollRestoreBase<Rigidbody2D, Collider2D>;

}  // namespace lh
