#include "engine/physics/PhysicsWorld.h"
// Trigger dispatch. See the section index in PhysicsWorld.cpp.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace lh {

// --- trigger dispatch ------------------------------------------------------------------------------

void PhysicsWorld::DispatchTriggers() {
    Impl& m = *impl_;
    m.found.clear();
    btDispatcher& d = *m.world.getDispatcher();
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* manifold = d.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        for (int k = 0, nk = manifold->getNumContacts(); k < nk; ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(k);
            if (pt.getDistance() > 0.0f) continue;
            Collider* ca = detail::ColliderOf(a, pt.m_index0);
            Collider* cb = detail::ColliderOf(b, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            m.found.push_back(Impl::Pair::Of(ca, cb));
        }
    }
    AddSweptTriggerPairs();
    std::sort(m.found.begin(), m.found.end());
    m.found.erase(std::unique(m.found.begin(), m.found.end()), m.found.end());

    m.entered.clear();
    m.exited.clear();
    std::set_difference(m.found.begin(), m.found.end(), m.touching.begin(), m.touching.end(),
                        std::back_inserter(m.entered));
    std::set_difference(m.touching.begin(), m.touching.end(), m.found.begin(), m.found.end(),
                        std::back_inserter(m.exited));
    m.touching.swap(m.found);

    // Handlers may destroy, disable or add anything; every pointer is checked before use.
    auto notify = [&m](Collider& self, Collider& other, bool entered) {
        m.receivers.clear();
        for (const auto& comp : self.GetEntity().Components()) m.receivers.emplace_back(comp.get());
        if (Rigidbody* body = self.proxy_ ? self.proxy_->attached : nullptr;
            body && &body->GetEntity() != &self.GetEntity())
            for (const auto& comp : body->GetEntity().Components()) m.receivers.emplace_back(comp.get());
        Ref<Collider> selfRef(&self), otherRef(&other);
        for (size_t i = 0; i < m.receivers.size(); ++i) {
            Component* c = m.receivers[i].Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (!CanReport(selfRef.Get()) || !CanReport(otherRef.Get())) return;
            Collider& o = *otherRef;
            if (entered)
                GuardHook(c, "OnTriggerEntered", [c, &o] { TriggerHooks::Entered(*c, o); });
            else
                GuardHook(c, "OnTriggerExited", [c, &o] { TriggerHooks::Exited(*c, o); });
        }
    };
    for (size_t i = 0; i < m.entered.size(); ++i) {
        Impl::Pair pair = m.entered[i];
        if (!CanReport(pair.ca.Get()) || !CanReport(pair.cb.Get())) continue;
        notify(*pair.ca, *pair.cb, true);
        if (CanReport(pair.ca.Get()) && CanReport(pair.cb.Get())) notify(*pair.cb, *pair.ca, true);
    }
    for (size_t i = 0; i < m.exited.size(); ++i) {
        Impl::Pair pair = m.exited[i];
        if (!CanReport(pair.ca.Get()) || !CanReport(pair.cb.Get())) continue;
        notify(*pair.ca, *pair.cb, false);
        if (CanReport(pair.ca.Get()) && CanReport(pair.cb.Get())) notify(*pair.cb, *pair.ca, false);
    }
}

namespace {

// Collects the trigger objects a body's shape crosses between two poses.
struct TriggerSweepCallback : btCollisionWorld::ConvexResultCallback {
    const Rigidbody* self = nullptr;
    const btCollisionObject* hits[16] = {};
    int count = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->hasContactResponse()) return false;
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        return tag && tag->collider && tag->body != self;  // a body's own riding triggers never meet it
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        for (int i = 0; i < count; ++i)
            if (hits[i] == r.m_hitCollisionObject) return m_closestHitFraction;
        if (count < 16) hits[count++] = r.m_hitCollisionObject;
        return m_closestHitFraction;  // unchanged: every volume on the way is wanted
    }
};

}  // namespace

// Contacts are found at the poses a step ends with, so a body that moves further in one step than
// its own thickness can cross a thin volume without ever touching it. Such bodies sweep their
// shapes from the step's start to its end against the triggers, and every volume crossed counts
// as touched in this step: an entry now, an exit in the next step (unless it is still inside).
// Slower bodies cannot skip a volume of any thickness and cost nothing here. Only dynamic bodies
// are swept; a kinematic body's motion is its owner's to keep within reach.
void PhysicsWorld::AddSweptTriggerPairs() {
    Impl& m = *impl_;
    for (Rigidbody* b : m.bodies) {
        BodyProxy& p = *b->proxy_;
        if (!p.sweepFromValid || !p.inWorld || b->isKinematic_) continue;
        p.sweepFromValid = false;
        const btRigidBody& rb = *p.body;
        const btTransform& to = rb.getWorldTransform();
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape == &m.emptyShape) continue;
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 size = mx - mn;
        const btScalar thin = std::min({size.x(), size.y(), size.z()});
        if ((to.getOrigin() - p.sweepFrom.getOrigin()).length() <= 0.5f * thin) continue;

        TriggerSweepCallback cb;
        cb.self = b;
        cb.m_collisionFilterGroup = rb.getBroadphaseHandle()->m_collisionFilterGroup;
        cb.m_collisionFilterMask = rb.getBroadphaseHandle()->m_collisionFilterMask;
        auto sweep = [&](const btCollisionShape* part, const btTransform& local, Collider* collider) {
            if (!part->isConvex() || !collider) return;
            cb.count = 0;
            cb.m_closestHitFraction = 1.0f;
            m.world.convexSweepTest(static_cast<const btConvexShape*>(part), p.sweepFrom * local, to * local, cb);
            for (int i = 0; i < cb.count; ++i) {
                Collider* trigger = detail::ColliderOf(cb.hits[i], -1);
                if (!trigger || trigger == collider) continue;
                m.found.push_back(Impl::Pair::Of(collider, trigger));
            }
        };
        if (p.compound) {
            for (int i = 0, n = p.compound->getNumChildShapes(); i < n; ++i)
                sweep(p.compound->getChildShape(i), p.compound->getChildTransform(i),
                      static_cast<Collider*>(p.compound->getChildShape(i)->getUserPointer()));
        } else {
            sweep(shape, btTransform::getIdentity(), p.tag.collider);
        }
    }
}

}  // namespace lh
