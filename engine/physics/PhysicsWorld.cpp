#include "engine/physics/PhysicsWorld.h"

// [SECTION] index
//   helpers and Bullet callbacks
//   construction, settings
//   registration
//   SyncTransforms: colliders (attachment, shape, pose), then bodies (structure, pose)
//   stepping and pose write-back
//   trigger dispatch
//   queries

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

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

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::FromBt;
using detail::MakeBtTransform;
using detail::ObjectTag;
using detail::ToBt;

// --- helpers and Bullet callbacks ------------------------------------------------------------

namespace {

PhysicsWorld* g_current = nullptr;

int GroupOf(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }

btTransform RigidPose(const Transform& t) { return MakeBtTransform(t.Position(), t.Rotation()); }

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

bool IsGoingAway(const Entity& e) {
    for (const Entity* p = &e; p; p = p->Parent())
        if (p->IsDestroyRequested()) return true;
    return false;
}

// A collider whose entity or component is being destroyed or switched off no longer reports.
bool CanReport(const Collider* c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroyRequested() && !IsGoingAway(c->GetEntity());
}

bool Accepts(const btCollisionObject* o, uint32_t mask, bool triggers) {
    if (!detail::LayerAccepts(o, mask)) return false;
    if (!triggers && !o->hasContactResponse()) return false;
    return true;
}

}  // namespace

Collider* detail::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (tag->compound) {
        const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        if (childIndex >= 0 && childIndex < compound->getNumChildShapes())
            return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return nullptr;
}

bool detail::LayerAccepts(const btCollisionObject* object, uint32_t mask) {
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    return tag && ((mask >> (tag->layer & 31)) & 1u);
}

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
    // Shapes replaced during a sync live until its end: a body may still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    bool syncing = false;
    bool deferAabbs = false;  // the sync right before a step leaves body boxes to Bullet

    struct Pair {
        uint64_t a = 0, b = 0;  // instance ids, a < b
        Ref<Collider> ca, cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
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
        touching.reserve(64);
        found.reserve(64);
    }
};

// --- construction, settings --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
    if (!g_current) g_current = this;
    if (World::HasCurrent()) {
        // Components enabled before this world existed join it now.
        World& w = World::Current();
        for (Rigidbody* b : w.FindAll<Rigidbody>())
            if (b->IsActiveAndEnabled() && !b->world_) Register(*b);
        for (Collider* c : w.FindAll<Collider>())
            if (c->IsActiveAndEnabled() && !c->world_) Register(*c);
    }
}

PhysicsWorld::~PhysicsWorld() {
    std::vector<PhysicsStepper*> steppers;
    steppers.swap(impl_->steppers);
    for (PhysicsStepper* s : steppers) s->PhysicsWorldDestroyed(*this);
    while (!impl_->colliders.empty()) Unregister(*impl_->colliders.back());
    while (!impl_->bodies.empty()) Unregister(*impl_->bodies.back());
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    LH_ASSERT(g_current != nullptr);
    return *g_current;
}

bool PhysicsWorld::HasCurrent() { return g_current != nullptr; }
void PhysicsWorld::MakeCurrent() { g_current = this; }

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return impl_->world; }
size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::RigidbodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::TriggerPairCount() const { return impl_->touching.size(); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    for (Rigidbody* b : impl_->bodies)
        if (b->proxy_->body && b->useGravity_) b->proxy_->body->setGravity(ToBt(gravity));
}

void PhysicsWorld::SetCollisionMatrix(const LayerMatrix& matrix) {
    if (matrix == matrix_) return;
    matrix_ = matrix;
    // Re-adding with the new masks drops the pairs that no longer pass the filter.
    for (Collider* c : impl_->colliders) {
        ColliderProxy& p = *c->proxy_;
        if (!p.inWorld) continue;
        impl_->world.removeCollisionObject(p.object.get());
        impl_->world.addCollisionObject(p.object.get(), GroupOf(p.tag.layer),
                                        static_cast<int>(matrix_.Mask(p.tag.layer)));
    }
    for (Rigidbody* b : impl_->bodies) b->proxy_->structureDirty = true;
}

std::string PhysicsWorld::ApplyProjectSettings(const nlohmann::json& project) {
    if (!project.is_object()) return "project settings: expected an object";
    LayerMatrix matrix = matrix_;
    Vector3 gravity = gravity_;
    bool hitTriggers = queriesHitTriggers_;
    if (auto it = project.find("layerCollisions"); it != project.end()) {
        if (std::string error = LayerMatrix::FromJson(*it, matrix); !error.empty()) return error;
    }
    if (auto it = project.find("gravity"); it != project.end()) {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            return "gravity: expected [x, y, z] in metres per second squared";
        gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    if (auto it = project.find("queriesHitTriggers"); it != project.end()) {
        if (!it->is_boolean()) return "queriesHitTriggers: expected true or false";
        hitTriggers = it->get<bool>();
    }
    SetCollisionMatrix(matrix);
    SetGravity(gravity);
    queriesHitTriggers_ = hitTriggers;
    return {};
}

bool PhysicsWorld::TriggersFor(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

void PhysicsWorld::AddStepper(PhysicsStepper* stepper) {
    if (stepper &&
        std::find(impl_->steppers.begin(), impl_->steppers.end(), stepper) == impl_->steppers.end())
        impl_->steppers.push_back(stepper);
}

void PhysicsWorld::RemoveStepper(PhysicsStepper* stepper) {
    auto& s = impl_->steppers;
    s.erase(std::remove(s.begin(), s.end(), stepper), s.end());
}

// --- registration ---------------------------------------------------------------------------------

namespace {

void WakeBodiesIn(btDiscreteDynamicsWorld& world, const btVector3& mn, const btVector3& mx) {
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

void WakeAround(btDiscreteDynamicsWorld& world, const btCollisionObject& o) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    WakeBodiesIn(world, mn, mx);
}

}  // namespace

void PhysicsWorld::Register(Collider& c) {
    if (c.world_ == this) return;
    if (c.world_) c.world_->Unregister(c);
    c.world_ = this;
    c.proxy_ = std::make_unique<ColliderProxy>();
    c.proxy_->index = static_cast<int>(impl_->colliders.size());
    c.proxy_->tag.collider = &c;
    impl_->colliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world_ != this) return;
    ColliderProxy& p = *c.proxy_;
    if (p.attached) {
        BodyProxy& bp = *p.attached->proxy_;
        auto& list = bp.colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        bp.structureDirty = true;
        // The body may point at this collider's shape: it leaves Bullet until the next sync.
        if (bp.inWorld && !p.trigger) {
            impl_->world.removeRigidBody(bp.body.get());
            bp.inWorld = false;
            if (bp.tag.collider == &c) bp.tag.collider = nullptr;
        }
    }
    if (p.inWorld) {
        if (p.object->isStaticObject() && p.object->hasContactResponse()) WakeAround(impl_->world, *p.object);
        impl_->world.removeCollisionObject(p.object.get());
    }
    auto& t = impl_->touching;
    uint64_t id = c.InstanceId();
    t.erase(std::remove_if(t.begin(), t.end(), [id](const Impl::Pair& x) { return x.a == id || x.b == id; }),
            t.end());
    auto& list = impl_->colliders;
    size_t at = static_cast<size_t>(p.index);
    list[at] = list.back();
    list[at]->proxy_->index = static_cast<int>(at);
    list.pop_back();
    c.proxy_.reset();
    c.world_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.world_ == this) return;
    if (b.world_) b.world_->Unregister(b);
    b.world_ = this;
    b.proxy_ = std::make_unique<BodyProxy>();
    b.proxy_->index = static_cast<int>(impl_->bodies.size());
    b.proxy_->tag.body = &b;
    impl_->bodies.push_back(&b);
    // Colliders below the body (static until now, or on an outer body) may belong to it.
    std::vector<Collider*> below;
    b.GetEntity().GetComponentsInChildren(below, true);
    for (Collider* c : below)
        if (c->proxy_ && c->world_ == this) c->proxy_->attachDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b.world_ != this) return;
    BodyProxy& p = *b.proxy_;
    if (p.body) {
        // The state it leaves with is what it comes back with when enabled again.
        b.velocity_ = FromBt(p.body->getLinearVelocity());
        b.angularVelocity_ = FromBt(p.body->getAngularVelocity());
    }
    if (p.inWorld) impl_->world.removeRigidBody(p.body.get());
    for (Collider* c : p.colliders) {
        ColliderProxy& cp = *c->proxy_;
        cp.attached = nullptr;
        cp.childIndex = -1;
        cp.attachDirty = true;
        cp.poseDirty = true;
        // A trigger riding on the body keeps its object, to be turned static at the next sync.
    }
    auto& list = impl_->bodies;
    size_t at = static_cast<size_t>(p.index);
    list[at] = list.back();
    list[at]->proxy_->index = static_cast<int>(at);
    list.pop_back();
    b.proxy_.reset();
    b.world_ = nullptr;
}

// --- SyncTransforms ------------------------------------------------------------------------------

namespace {

// Pose of a collider's shape relative to its body's entity (rigid part only; scale is in the shape).
void LocalPose(const Transform& bodyT, const Transform& colT, const Vector3& scaledCenter, Vector3& pos,
               Quaternion& rot) {
    if (&bodyT == &colT) {
        // Exact for the usual case, so that a body's own collider never looks moved.
        pos = scaledCenter;
        rot = Quaternion::Identity();
        return;
    }
    Quaternion inv = Quaternion::Inverse(bodyT.Rotation());
    Quaternion cr = colT.Rotation();
    rot = (inv * cr).Normalized();
    pos = inv * (colT.Position() + cr * scaledCenter - bodyT.Position());
}

bool SamePose(const Vector3& p0, const Quaternion& q0, const Vector3& p1, const Quaternion& q1) {
    return Vector3::Approximately(p0, p1, 1e-6f) && std::fabs(Quaternion::Dot(q0, q1)) >= 1.0f - 1e-7f;
}

}  // namespace

Rigidbody* PhysicsWorld::FindBody(Collider& c) const {
    if (!c.CanMoveWithBody()) return nullptr;
    for (Entity* e = &c.GetEntity(); e; e = e->Parent())
        if (auto* rb = e->GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
    return nullptr;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderProxy& p = *c.proxy_;
    const Transform& t = c.GetTransform();
    uint64_t version = t.Version();
    bool moved = version != p.seenVersion;
    bool objectDirty = false;

    // Which body moves the collider changes only with the chain of ancestors (re-parenting);
    // a cheap fingerprint of that chain spares a component search on every move.
    uint64_t chain = 0;
    if (moved || p.attachDirty)
        for (const Transform* a = t.Parent(); a; a = a->Parent())
            chain = chain * 1099511628211ull + reinterpret_cast<uintptr_t>(a);
    if (p.attachDirty || (moved && chain != p.chain)) {
        p.chain = chain;
        Rigidbody* want = FindBody(c);
        if (want != p.attached) {
            if (p.attached) {
                BodyProxy& old = *p.attached->proxy_;
                old.colliders.erase(std::remove(old.colliders.begin(), old.colliders.end(), &c),
                                    old.colliders.end());
                old.structureDirty = true;
            }
            p.attached = want;
            p.childIndex = -1;
            if (want) {
                want->proxy_->colliders.push_back(&c);
                want->proxy_->structureDirty = true;
            }
            p.poseDirty = true;
            objectDirty = true;
        }
        p.attachDirty = false;
    }
    if (moved) {
        Vector3 s = t.LossyScale();
        if (!(s == p.scale)) {
            p.scale = s;
            p.shapeDirty = true;
        }
    }
    if (p.shapeDirty || (!p.shape && !p.reportedMissingShape)) {
        if (p.shape && c.RefitShape(*p.shape, p.scale)) {
            if (p.inWorld) m.world.updateSingleAabb(p.object.get());
            if (p.attached && !p.trigger) {
                p.attached->proxy_->massDirty = true;
                // A compound caches its children's boxes and centre of mass.
                if (p.attached->proxy_->compound) p.attached->proxy_->offsetsDirty = true;
            }
        } else {
            std::unique_ptr<btCollisionShape> shape(c.CreateShape(p.scale));
            if (!shape) {
                if (!p.reportedMissingShape)
                    Log::Error("Collider has no shape to collide with (a mesh collider without a mesh?)", &c);
                p.reportedMissingShape = true;
            } else {
                shape->setUserPointer(&c);
                p.reportedMissingShape = false;
            }
            if (p.shape) m.retired.push_back(std::move(p.shape));
            p.shape = std::move(shape);
            objectDirty = true;
            if (p.attached) p.attached->proxy_->structureDirty = true;
        }
        p.shapeDirty = false;
    }
    if (p.trigger != c.isTrigger_) {
        p.trigger = c.isTrigger_;
        objectDirty = true;
        if (p.attached) p.attached->proxy_->structureDirty = true;
    }

    // Own object: static colliders, meshes and triggers (riding on a body or not).
    bool wantObject = p.shape && (!p.attached || p.trigger);
    int layer = c.GetEntity().Layer() & 31;
    if (objectDirty || wantObject != p.inWorld || (p.inWorld && layer != p.tag.layer)) {
        if (p.inWorld) {
            if (!p.object->isStaticOrKinematicObject() || p.object->hasContactResponse())
                WakeAround(m.world, *p.object);
            m.world.removeCollisionObject(p.object.get());
            p.inWorld = false;
        }
        if (wantObject) {
            if (!p.object) p.object = std::make_unique<btCollisionObject>();
            btCollisionObject& o = *p.object;
            o.setCollisionShape(p.shape.get());
            o.setUserPointer(&p.tag);
            p.tag.layer = layer;
            p.tag.body = p.attached;
            int flags = o.getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            flags |=
                p.attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o.setCollisionFlags(flags);
            o.setFriction(0.6f);
            btTransform pose = RigidPose(t) * btTransform(btQuaternion::getIdentity(),
                                                          ToBt(Vector3::Scale(p.scale, c.center_)));
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            m.world.addCollisionObject(&o, GroupOf(layer), static_cast<int>(matrix_.Mask(layer)));
            // Resting bodies stop testing against sleeping statics; riding triggers never sleep.
            o.forceActivationState(p.attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            p.inWorld = true;
            if (o.hasContactResponse()) WakeAround(m.world, o);
            moved = false;  // placed just now
            p.poseDirty = p.attached != nullptr && !p.trigger;
        }
    }

    if (moved || p.poseDirty) {
        Vector3 scaledCenter = Vector3::Scale(p.scale, c.center_);
        if (p.inWorld) {
            btCollisionObject& o = *p.object;
            btTransform pose = RigidPose(t) * btTransform(btQuaternion::getIdentity(), ToBt(scaledCenter));
            bool wakes = o.isStaticObject() && o.hasContactResponse();
            if (wakes) WakeAround(m.world, o);
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            m.world.updateSingleAabb(&o);
            if (wakes) WakeAround(m.world, o);
        }
        if (p.attached && !p.trigger) {
            Vector3 pos;
            Quaternion rot;
            LocalPose(p.attached->GetTransform(), t, scaledCenter, pos, rot);
            if (!SamePose(pos, rot, p.localPosition, p.localRotation)) {
                p.localPosition = pos;
                p.localRotation = rot;
                // Refitted in place at the body's sync: the hand moves its colliders every frame.
                p.attached->proxy_->offsetsDirty = true;
            }
        }
        p.poseDirty = false;
    }
    p.seenVersion = version;
}

void PhysicsWorld::UpdateMass(Rigidbody& b) {
    BodyProxy& p = *b.proxy_;
    btRigidBody& rb = *p.body;
    if (b.isKinematic_) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));  // Bullet marks a massless body static too
    } else {
        btVector3 inertia(b.mass_, b.mass_, b.mass_);
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape != &impl_->emptyShape) {
            if (p.compound) p.compound->recalculateLocalAabb();
            shape->calculateLocalInertia(b.mass_, inertia);
        }
        rb.setMassProps(b.mass_, inertia);
    }
    rb.updateInertiaTensor();
    p.massDirty = false;
}

void PhysicsWorld::UpdateSettings(Rigidbody& b) {
    BodyProxy& p = *b.proxy_;
    btRigidBody& rb = *p.body;
    // Drag d removes about d * dt of the velocity per step, as Bullet's (1 - damping)^dt does
    // with damping = 1 - e^-d.
    rb.setDamping(1.0f - std::exp(-b.drag_), 1.0f - std::exp(-b.angularDrag_));
    if (b.useGravity_ && !b.isKinematic_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (b.detectionMode_ == CollisionDetectionMode::Continuous &&
        rb.getCollisionShape() != &impl_->emptyShape) {
        btVector3 mn, mx;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = (mx - mn) * 0.5f;
        btScalar thin = std::max<btScalar>(std::min({ext.x(), ext.y(), ext.z()}), 1e-3f);
        // Sweep once the body moves more than half its thinnest extent in a step.
        rb.setCcdMotionThreshold(thin * 0.5f);
        rb.setCcdSweptSphereRadius(thin * 0.8f);
    } else {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
    }
    p.settingsDirty = false;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    Impl& m = *impl_;
    BodyProxy& p = *b.proxy_;
    const Transform& t = b.GetTransform();
    int layer = b.GetEntity().Layer() & 31;
    btVector3 linear = ToBt(b.velocity_), angular = ToBt(b.angularVelocity_);
    if (p.body) {  // the body keeps its motion through a rebuild
        linear = p.body->getLinearVelocity();
        angular = p.body->getAngularVelocity();
    }
    if (p.inWorld) m.world.removeRigidBody(p.body.get());
    p.inWorld = false;

    // The solid colliders make the body's shape: one directly, several in a compound around
    // their volume-weighted centre.
    m.solids.clear();
    for (Collider* c : p.colliders)
        if (!c->proxy_->trigger && c->proxy_->shape) m.solids.push_back(c);
    btCollisionShape* shape = &m.emptyShape;
    p.tag.collider = nullptr;
    p.tag.compound = false;
    p.offsetPosition = Vector3::Zero();
    p.offsetRotation = Quaternion::Identity();
    if (m.solids.size() == 1) {
        ColliderProxy& cp = *m.solids[0]->proxy_;
        shape = cp.shape.get();
        p.offsetPosition = cp.localPosition;
        p.offsetRotation = cp.localRotation;
        p.tag.collider = m.solids[0];
        p.compound.reset();
    } else if (m.solids.size() > 1) {
        Vector3 com;
        float total = 0.0f;
        for (Collider* c : m.solids) {
            float v = std::max(c->Volume(c->proxy_->scale), 1e-9f);
            com += c->proxy_->localPosition * v;
            total += v;
        }
        com /= total;
        p.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(m.solids.size()));
        for (size_t i = 0; i < m.solids.size(); ++i) {
            ColliderProxy& cp = *m.solids[i]->proxy_;
            p.compound->addChildShape(MakeBtTransform(cp.localPosition - com, cp.localRotation),
                                      cp.shape.get());
            cp.childIndex = static_cast<int>(i);
        }
        shape = p.compound.get();
        p.offsetPosition = com;
        p.tag.compound = true;
    } else {
        p.compound.reset();
    }
    if (!p.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        p.body = std::make_unique<btRigidBody>(info);
        p.body->setUserPointer(&p.tag);
    } else {
        p.body->setCollisionShape(shape);
    }
    btRigidBody& rb = *p.body;
    p.tag.layer = layer;
    p.tag.body = &b;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    UpdateMass(b);
    btTransform pose = RigidPose(t) * MakeBtTransform(p.offsetPosition, p.offsetRotation);
    rb.setCenterOfMassTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    // A body without solid colliders is simulated but meets nothing.
    int mask = m.solids.empty() ? 0 : static_cast<int>(matrix_.Mask(layer));
    m.world.addRigidBody(&rb, GroupOf(layer), mask);
    p.inWorld = true;
    UpdateSettings(b);
    if (b.isKinematic_) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setLinearVelocity(linear);
        rb.setAngularVelocity(angular);
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    p.structureDirty = false;
    p.offsetsDirty = false;
    p.poseDirty = false;
    p.seenVersion = t.Version();
}

void PhysicsWorld::RefreshOffsets(Rigidbody& b) {
    BodyProxy& p = *b.proxy_;
    if (p.compound) {
        // The same centre of mass RebuildBody finds, over the same children.
        Vector3 com;
        float total = 0.0f;
        for (Collider* c : p.colliders) {
            const ColliderProxy& cp = *c->proxy_;
            if (cp.trigger || !cp.shape || cp.childIndex < 0) continue;
            float v = std::max(c->Volume(cp.scale), 1e-9f);
            com += cp.localPosition * v;
            total += v;
        }
        if (total > 0.0f) com /= total;
        for (Collider* c : p.colliders) {
            const ColliderProxy& cp = *c->proxy_;
            if (cp.trigger || !cp.shape || cp.childIndex < 0) continue;
            p.compound->updateChildTransform(cp.childIndex, MakeBtTransform(cp.localPosition - com, cp.localRotation),
                                             false);
        }
        p.compound->recalculateLocalAabb();
        p.offsetPosition = com;
        p.offsetRotation = Quaternion::Identity();
        p.massDirty = true;  // the inertia follows the children
    } else if (p.tag.collider) {
        const ColliderProxy& cp = *p.tag.collider->proxy_;
        p.offsetPosition = cp.localPosition;
        p.offsetRotation = cp.localRotation;
    }
    p.offsetsDirty = false;
    p.poseDirty = true;
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    Impl& m = *impl_;
    BodyProxy& p = *b.proxy_;
    if (p.inWorld && (b.GetEntity().Layer() & 31) != p.tag.layer) p.structureDirty = true;
    if (p.structureDirty || !p.inWorld) {
        RebuildBody(b);
        return;
    }
    btRigidBody& rb = *p.body;
    if (p.offsetsDirty) RefreshOffsets(b);
    if (p.massDirty) {
        UpdateMass(b);
        m.world.updateSingleAabb(&rb);
    }
    if (p.settingsDirty) UpdateSettings(b);
    const Transform& t = b.GetTransform();
    uint64_t version = t.Version();
    if (version != p.seenVersion || p.poseDirty) {
        btTransform pose = RigidPose(t) * MakeBtTransform(p.offsetPosition, p.offsetRotation);
        rb.setWorldTransform(pose);
        if (!b.isKinematic_) {
            // A dynamic body moved by code is teleported; a kinematic one keeps its last
            // pose as the interpolation pose, so Bullet derives its velocity from the motion.
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        // Right before a step, Bullet refreshes the boxes of active bodies itself.
        p.aabbStale = true;
        p.seenVersion = version;
        p.poseDirty = false;
    }
    if (p.aabbStale && !m.deferAabbs) {
        m.world.updateSingleAabb(&rb);
        p.aabbStale = false;
    }
}

void PhysicsWorld::SyncTransforms() { Sync(false); }

void PhysicsWorld::Sync(bool beforeStep) {
    Impl& m = *impl_;
    if (m.syncing) return;
    m.syncing = true;
    m.deferAabbs = beforeStep;
    for (size_t i = 0; i < m.colliders.size(); ++i) SyncCollider(*m.colliders[i]);
    for (size_t i = 0; i < m.bodies.size(); ++i) SyncBody(*m.bodies[i]);
    m.retired.clear();
    m.syncing = false;
}

// --- stepping and pose write-back -----------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    Sync(impl_->steppers.empty());  // steppers query the broadphase before the rigid step
    StepRope(dt);
    StepRigid(dt);
    DispatchTriggers();
}

void PhysicsWorld::StepRope(float dt) {
    if (dt <= 0.0f) return;
    // A stepper may remove itself (or another) while stepping: walk by index over a stable count.
    for (size_t i = 0; i < impl_->steppers.size(); ++i) impl_->steppers[i]->PhysicsStep(*this, dt);
}

void PhysicsWorld::StepRigid(float dt) {
    if (dt <= 0.0f) return;
    Impl& m = *impl_;
    if (!m.steppers.empty()) Sync(true);  // step callbacks may have moved things
    // Where each moving body starts, for the trigger sweep after the step.
    for (Rigidbody* b : m.bodies) {
        BodyProxy& p = *b->proxy_;
        p.sweepFromValid = p.inWorld && !b->isKinematic_ && p.body->isActive();
        if (p.sweepFromValid) p.sweepFrom = p.body->getWorldTransform();
    }
    // One step of exactly dt: no sub-stepping or interpolation inside Bullet.
    m.world.stepSimulation(dt, 0);
    for (Rigidbody* b : m.bodies) {
        BodyProxy& p = *b->proxy_;
        if (p.inWorld && p.body->isActive()) p.aabbStale = false;  // the step refreshed it
        if (!p.inWorld || b->isKinematic_) continue;
        btRigidBody& rb = *p.body;
        if (!rb.isActive()) continue;
        btTransform pose =
            rb.getWorldTransform() * MakeBtTransform(p.offsetPosition, p.offsetRotation).inverse();
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()),
                                 FromBt(pose.getRotation()));  // normalised by the transform
        p.seenVersion = t.Version();
    }
}

void PhysicsWorld::Interpolate(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (size_t i = 0; i < impl_->steppers.size(); ++i) impl_->steppers[i]->PhysicsInterpolate(alpha);
}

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
            Impl::Pair pair;
            pair.a = ca->InstanceId();
            pair.b = cb->InstanceId();
            pair.ca = ca;
            pair.cb = cb;
            if (pair.a > pair.b) {
                std::swap(pair.a, pair.b);
                std::swap(pair.ca, pair.cb);
            }
            m.found.push_back(pair);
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
                Impl::Pair pair;
                pair.a = collider->InstanceId();
                pair.b = trigger->InstanceId();
                pair.ca = collider;
                pair.cb = trigger;
                if (pair.a > pair.b) {
                    std::swap(pair.a, pair.b);
                    std::swap(pair.ca, pair.cb);
                }
                m.found.push_back(pair);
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

// --- queries ------------------------------------------------------------------------------------------

namespace {

void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    hit.collider = c;
    hit.transform = &c->GetTransform();
    hit.rigidbody = c->Proxy() ? c->Proxy()->attached : nullptr;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
}

// Keeps the nearest hit per collider.
void AddUniqueHit(std::vector<RaycastHit>& hits, Collider* c, const btVector3& point, const btVector3& normal,
                  float distance) {
    for (RaycastHit& h : hits)
        if (h.collider == c) {
            if (distance < h.distance) FillHit(h, c, point, normal, distance);
            return;
        }
    hits.emplace_back();
    FillHit(hits.back(), c, point, normal, distance);
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
}

struct RayAllCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    float length;
    std::vector<RaycastHit>* hits;
    btVector3 from, to;
    RayAllCallback(uint32_t m, bool t, float len, std::vector<RaycastHit>* h, const btVector3& f,
                   const btVector3& e)
        : mask(m), triggers(t), length(len), hits(h), from(f), to(e) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = detail::ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 point = from.lerp(to, r.m_hitFraction);
        AddUniqueHit(*hits, c, point, normal, r.m_hitFraction * length);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // unchanged: every hit is wanted
    }
};

struct SweepAllCallback : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    float length;
    std::vector<RaycastHit>* hits;
    SweepAllCallback(uint32_t m, bool t, float len, std::vector<RaycastHit>* h)
        : mask(m), triggers(t), length(len), hits(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = detail::ColliderOf(r.m_hitCollisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For sweeps Bullet reports the hit point in world space already.
        AddUniqueHit(*hits, c, r.m_hitPointLocal, normal, r.m_hitFraction * length);
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* self;
    std::vector<Collider*>* out;
    std::vector<Vector3>* points;
    OverlapCallback(uint32_t m, bool t, const btCollisionObject* s, std::vector<Collider*>* o,
                    std::vector<Vector3>* p)
        : mask(m), triggers(t), self(s), out(o), points(p) {
        // Touching counts: allow for the rounding of exact contact.
        m_closestDistanceThreshold = 1e-4f;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && Accepts(o, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > m_closestDistanceThreshold) return 0;
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = detail::ColliderOf(other, selfIsA ? index1 : index0);
        if (!c) return 0;
        if (std::find(out->begin(), out->end(), c) != out->end()) return 0;
        out->push_back(c);
        if (points) points->push_back(FromBt(selfIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()));
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& hits = impl_->scratchHits;
    if (RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers) == 0) return false;
    hit = hits.front();
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    hits.clear();
    SyncTransforms();
    Vector3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxQueryDistance);
    if (dir == Vector3::Zero() || !(length > 0.0f)) return 0;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayAllCallback cb(layerMask, TriggersFor(triggers), length, &hits, from, to);
    impl_->world.rayTest(from, to, cb);
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& hits = impl_->scratchHits;
    if (SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers) == 0) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    LayerMask layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                std::vector<RaycastHit>& hits, float maxDistance, LayerMask layerMask,
                                QueryTriggerInteraction triggers) {
    hits.clear();
    SyncTransforms();
    Impl& m = *impl_;
    bool withTriggers = TriggersFor(triggers);
    radius = std::max(std::fabs(radius), detail::kMinShapeExtent);
    m.querySphere.setUnscaledRadius(radius);
    Vector3 dir = direction.Normalized();
    float length = std::clamp(maxDistance, 0.0f, kMaxQueryDistance);
    if (dir == Vector3::Zero()) length = 0.0f;

    // Colliders the sphere already overlaps count as hits at distance 0.
    m.overlapScratch.clear();
    m.overlapPoints.clear();
    m.queryObject.setCollisionShape(&m.querySphere);
    m.queryObject.setWorldTransform(MakeBtTransform(origin, Quaternion::Identity()));
    OverlapCallback overlap(layerMask, withTriggers, &m.queryObject, &m.overlapScratch, &m.overlapPoints);
    m.world.contactTest(&m.queryObject, overlap);

    if (length > 0.0f) {
        SweepAllCallback cb(layerMask, withTriggers, length, &hits);
        btTransform from = MakeBtTransform(origin, Quaternion::Identity());
        btTransform to = MakeBtTransform(origin + dir * length, Quaternion::Identity());
        m.world.convexSweepTest(&m.querySphere, from, to, cb);
    }
    for (size_t i = 0; i < m.overlapScratch.size(); ++i) {
        Collider* c = m.overlapScratch[i];
        auto it =
            std::find_if(hits.begin(), hits.end(), [c](const RaycastHit& h) { return h.collider == c; });
        if (it == hits.end()) {
            hits.emplace_back();
            it = hits.end() - 1;
        }
        FillHit(*it, c, ToBt(m.overlapPoints[i]), ToBt(-dir), 0.0f);
        if (dir == Vector3::Zero()) it->normal = Vector3::Zero();
    }
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

namespace {
void SortByCreation(std::vector<Collider*>& out) {
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
}
}  // namespace

int PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                 std::vector<Collider*>& out, LayerMask layerMask,
                                 QueryTriggerInteraction triggers) {
    out.clear();
    SyncTransforms();
    Impl& m = *impl_;
    Vector3 axis = point1 - point0;
    float length = axis.Magnitude();
    m.queryCapsule.Refit(std::fabs(radius), length * 0.5f);
    Quaternion rot =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::Up(), axis / length) : Quaternion::Identity();
    m.queryObject.setCollisionShape(&m.queryCapsule);
    m.queryObject.setWorldTransform(MakeBtTransform((point0 + point1) * 0.5f, rot));
    OverlapCallback cb(layerMask, TriggersFor(triggers), &m.queryObject, &out, nullptr);
    m.world.contactTest(&m.queryObject, cb);
    SortByCreation(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                                LayerMask layerMask, QueryTriggerInteraction triggers) {
    out.clear();
    SyncTransforms();
    Impl& m = *impl_;
    m.querySphere.setUnscaledRadius(std::max(std::fabs(radius), detail::kMinShapeExtent));
    m.queryObject.setCollisionShape(&m.querySphere);
    m.queryObject.setWorldTransform(MakeBtTransform(center, Quaternion::Identity()));
    OverlapCallback cb(layerMask, TriggersFor(triggers), &m.queryObject, &out, nullptr);
    m.world.contactTest(&m.queryObject, cb);
    SortByCreation(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                             std::vector<Collider*>& out, LayerMask layerMask,
                             QueryTriggerInteraction triggers) {
    out.clear();
    SyncTransforms();
    Impl& m = *impl_;
    detail::RefitBox(m.queryBox,
                     btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)));
    m.queryObject.setCollisionShape(&m.queryBox);
    m.queryObject.setWorldTransform(MakeBtTransform(center, rotation.Normalized()));
    OverlapCallback cb(layerMask, TriggersFor(triggers), &m.queryObject, &out, nullptr);
    m.world.contactTest(&m.queryObject, cb);
    SortByCreation(out);
    return static_cast<int>(out.size());
}

}  // namespace lh
