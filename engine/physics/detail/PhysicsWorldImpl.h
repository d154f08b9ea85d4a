#pragma once
// What the parts of PhysicsWorld share (PhysicsWorld.cpp: construction, settings, registration;
// PhysicsSync.cpp: SyncTransforms, stepping and pose write-back; PhysicsTriggers.cpp: trigger
// dispatch; PhysicsQueries.cpp: queries): the Bullet world behind it and the small helpers they
// all use. Only those include this.
#include <algorithm>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsStepper.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternals.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace lh {

namespace detail::physicsworld {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::FromBt;
using detail::MakeBtTransform;
using detail::ObjectTag;
using detail::ToBt;

inline int GroupOf(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }

inline btTransform RigidPose(const Transform& t) { return MakeBtTransform(t.Position(), t.Rotation()); }

// A pair meets in the broadphase when the layer matrix allows it and at least one side can
// move: static level pieces never pair with each other, nor with static trigger volumes.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        // The parts of one body (its shape and the triggers riding on it) never meet.
        const auto* ta = static_cast<const ObjectTag*>(oa->getUserPointer());
        const auto* tb = static_cast<const ObjectTag*>(ob->getUserPointer());
        if (ta && tb && ta->body && ta->body == tb->body) return false;
        if (!oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject()) return true;
        // Neither side is simulated: the pair matters only for trigger detection, and only
        // when one side can move (static level pieces never pair with static volumes).
        bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
        bool moving = oa->isKinematicObject() || ob->isKinematicObject();
        return trigger && moving;
    }
};

// The trigger hooks are protected members of Component; naming them through a derived class is
// the language's way for a non-friend to call them.
struct TriggerHooks : Component {
    static void Entered(Component& c, Collider& other) { (c.*&TriggerHooks::OnTriggerEntered)(other); }
    static void Exited(Component& c, Collider& other) { (c.*&TriggerHooks::OnTriggerExited)(other); }
};

inline bool IsGoingAway(const Entity& e) {
    for (const Entity* p = &e; p; p = p->Parent())
        if (p->IsDestroyRequested()) return true;
    return false;
}

// A collider whose entity or component is being destroyed or switched off no longer reports.
inline bool CanReport(const Collider* c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroyRequested() && !IsGoingAway(c->GetEntity());
}

inline bool Accepts(const btCollisionObject* o, uint32_t mask, bool triggers) {
    if (!detail::LayerAccepts(o, mask)) return false;
    if (!triggers && !o->hasContactResponse()) return false;
    return true;
}

inline void WakeBodiesIn(btDiscreteDynamicsWorld& world, const btVector3& mn, const btVector3& mx) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject())
                b->activate(true);
            return true;
        }
    } waker;
    btVector3 pad(0.05f, 0.05f, 0.05f);
    world.getBroadphase()->aabbTest(mn - pad, mx + pad, waker);
}

inline void WakeAround(btDiscreteDynamicsWorld& world, const btCollisionObject& o) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    WakeBodiesIn(world, mn, mx);
}

}  // namespace detail::physicsworld

using namespace detail::physicsworld;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerPairFilter filter;
    btEmptyShape emptyShape;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<PhysicsStepper*> steppers;
    // While the steppers are walked, a removed one leaves a null slot (compacted after the walk),
    // so that removing one never shifts the next out from under the walk.
    int stepperWalks = 0;
    // Shapes replaced during a sync live until its end: a body may still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    bool syncing = false;
    bool deferAabbs = false;  // the sync right before a step leaves body boxes to Bullet

    struct Pair {
        uint64_t a = 0, b = 0;  // instance ids, a < b
        Ref<Collider> ca, cb;
        /// The pair of two colliders, ordered by instance id so that it names them one way only.
        static Pair Of(Collider* x, Collider* y) {
            Pair p;
            if (x->InstanceId() > y->InstanceId()) std::swap(x, y);
            p.a = x->InstanceId();
            p.b = y->InstanceId();
            p.ca = x;
            p.cb = y;
            return p;
        }
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    static constexpr size_t kPairRoom = 256;
    std::vector<Pair> touching, found, entered, exited;
    std::vector<Ref<Component>> receivers;

    // Query shapes, refitted per call.
    btSphereShape querySphere{1.0f};
    btBoxShape queryBox{btVector3(1, 1, 1)};
    detail::RefitCapsule queryCapsule{1, 1.0f, 1.0f};
    btCollisionObject queryObject;
    std::vector<Collider*> overlapScratch;
    std::vector<Vector3> overlapPoints;
    std::vector<RaycastHit> scratchHits;
    std::vector<Collider*> solids;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static objects are refreshed by hand when they move; Bullet updates the rest.
        world.setForceUpdateAllAabbs(false);
        colliders.reserve(256);
        bodies.reserve(128);
        // Room for a busy scene's trigger pairs up front: neither the first step nor a burst of
        // bodies reaching triggers mid-play is what grows them.
        for (auto* list : {&touching, &found, &entered, &exited}) list->reserve(kPairRoom);
    }

    /// Calls f on every stepper, in order. A stepper removed during the walk (itself or another)
    /// is skipped from then on without shifting the others; one added steps in this walk too.
    template <class F>
    void WalkSteppers(F&& f) {
        ++stepperWalks;
        for (size_t i = 0; i < steppers.size(); ++i)
            if (PhysicsStepper* s = steppers[i]) f(*s);
        if (--stepperWalks == 0) steppers.erase(std::remove(steppers.begin(), steppers.end(), nullptr), steppers.end());
    }
};


}  // namespace lh
