/*
 * Keeps the membership lists and settings of one physics world. Registering a collider or body
 * only creates its proxy and a list entry; dirty flags on the proxies leave the Bullet side to the
 * next SyncTransforms. Leaving works at once: the Bullet object is taken out of the world, links
 * between colliders and bodies are cut, and the proxy is freed. Each proxy stores its own position
 * in the list, so removal moves the last entry into the gap, and list order is not registration
 * order.
 */
#include "engine/physics/PhysicsWorld.h"

// [SECTION] index (PhysicsWorld is split along it)
//   detail/PhysicsWorldImpl.h  the Bullet world behind it, helpers and Bullet callbacks
//   PhysicsWorld.cpp           construction, settings, registration
//   PhysicsSync.cpp            SyncTransforms: colliders (attachment, shape, pose), then bodies
//                              (structure, pose); stepping and pose write-back
//   PhysicsTriggers.cpp        trigger dispatch
//   PhysicsQueries.cpp         queries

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
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace lh {

namespace {

ContextCurrent<PhysicsWorld>& Live() { return ContextPart<ContextCurrent<PhysicsWorld>>::Get(); }

}  // namespace

// An object with one collider answers through its tag, whatever the index. For a compound the
// child index from the contact picks the child shape, whose user pointer holds the collider. An
// index of -1, as the trigger sweep passes, therefore yields null for a compound.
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
    // The & 31 keeps the shift inside the 32-bit mask. Layer 3 with mask 8 gives 8 >> 3 = 1, so it
    // is accepted; an object without a tag is refused.
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    return tag && ((mask >> (tag->layer & 31)) & 1u);
}

// --- construction, settings --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
    home_->Add(this);
    if (World::HasCurrent()) {
        // Components enabled before this world existed join it now.
        World& w = World::Current();
        // The world_ test leaves alone any component already registered with another physics
        // world.
        for (Rigidbody* b : w.FindAll<Rigidbody>())
            if (b->IsActiveAndEnabled() && !b->world_) Register(*b);
        for (Collider* c : w.FindAll<Collider>())
            if (c->IsActiveAndEnabled() && !c->world_) Register(*c);
    }
}

PhysicsWorld::~PhysicsWorld() {
    std::vector<PhysicsStepper*> steppers;
    // The list is emptied first, so a stepper that calls RemoveStepper from its callback does not
    // change the vector being walked. Entries can be null because RemoveStepper blanks them during
    // a walk.
    steppers.swap(impl_->steppers);
    for (PhysicsStepper* s : steppers)
        if (s) s->PhysicsWorldDestroyed(*this);
    while (!impl_->colliders.empty()) Unregister(*impl_->colliders.back());
    while (!impl_->bodies.empty()) Unregister(*impl_->bodies.back());
    // home_ was fixed at construction, so this leaves the same context it joined even if another
    // context is current now.
    home_->Remove(this);
}

PhysicsWorld& PhysicsWorld::Current() {
    PhysicsWorld* w = Live().Get();
    LH_ASSERT(w != nullptr);
    return *w;
}

bool PhysicsWorld::HasCurrent() { return Live().Get() != nullptr; }
void PhysicsWorld::MakeCurrent() { home_->MakeCurrent(this); }

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return impl_->world; }
size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::RigidbodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::TriggerPairCount() const { return impl_->touching.size(); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet's world setter hands the new value only to active bodies in its world. This loop also
    // reaches bodies that sleep or are out of the world for the moment.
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
    // Bodies are not re-added here; the flag leaves them to the next sync.
    for (Rigidbody* b : impl_->bodies) b->proxy_->structureDirty = true;
}

std::string PhysicsWorld::ApplyProjectSettings(const nlohmann::json& project) {
    if (!project.is_object()) return "project settings: expected an object";
    // All values are parsed into copies and applied only after the last check, so an error in any
    // key leaves all three settings untouched.
    LayerMatrix matrix = matrix_;
    Vector3 gravity = gravity_;
    bool hitTriggers = queriesHitTriggers_;
    if (auto it = project.find("layerCollisions"); it != project.end()) {
        if (std::string error = LayerMatrix::FromJson(*it, matrix); !error.empty()) return error;
    }
    if (auto it = project.find("gravity"); it != project.end()) {
        // [0, -9.81, 0] passes, integers included; [0, -9.81] or a string element is refused.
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

// UseGlobal follows the world's setting; any value other than Collide and UseGlobal excludes
// triggers.
bool PhysicsWorld::TriggersFor(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

void PhysicsWorld::AddStepper(PhysicsStepper* stepper) {
    // Null and repeated steppers are ignored.
    if (stepper &&
        std::find(impl_->steppers.begin(), impl_->steppers.end(), stepper) == impl_->steppers.end())
        impl_->steppers.push_back(stepper);
}

void PhysicsWorld::RemoveStepper(PhysicsStepper* stepper) {
    auto& s = impl_->steppers;
    // While a walk is running the slot is set to null instead of erased, so the positions of the
    // others do not shift under the loop.
    if (impl_->stepperWalks > 0) std::replace(s.begin(), s.end(), stepper, static_cast<PhysicsStepper*>(nullptr));
    else s.erase(std::remove(s.begin(), s.end(), stepper), s.end());
}

// --- registration ---------------------------------------------------------------------------------


void PhysicsWorld::Register(Collider& c) {
    if (c.world_ == this) return;
    // A collider belongs to one world at a time, and its old proxy goes with the old world.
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
            // ColliderOf returns tag.collider directly, so a stale pointer here would hand out a
            // collider that has left.
            if (bp.tag.collider == &c) bp.tag.collider = nullptr;
        }
    }
    if (p.inWorld) {
        // Sleeping bodies resting on a solid static object would not notice its removal, so they
        // are woken while it is still in place.
        if (p.object->isStaticObject() && p.object->hasContactResponse()) WakeAround(impl_->world, *p.object);
        impl_->world.removeCollisionObject(p.object.get());
    }
    auto& t = impl_->touching;
    uint64_t id = c.InstanceId();
    // Pairs with this collider vanish without an exit event. remove_if keeps the order of the
    // rest, which DispatchTriggers needs sorted for its set differences.
    t.erase(std::remove_if(t.begin(), t.end(), [id](const Impl::Pair& x) { return x.a == id || x.b == id; }),
            t.end());
    auto& list = impl_->colliders;
    size_t at = static_cast<size_t>(p.index);
    // With [A, B, C], removing A puts C in slot 0 with index 0, leaving [C, B]. When the collider
    // is itself last, it is copied onto itself, which needs its proxy still alive.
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
    // Only colliders registered here have a proxy to flag; the next sync then decides again which
    // body each belongs to.
    for (Collider* c : below)
        if (c->proxy_ && c->world_ == this) c->proxy_->attachDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b.world_ != this) return;
    BodyProxy& p = *b.proxy_;
    // Before the first sync builds the Bullet body there is nothing to read, and the stored
    // velocities stay as they are.
    if (p.body) {
        // The state it leaves with is what it comes back with when enabled again.
        b.velocity_ = FromBt(p.body->getLinearVelocity());
        b.angularVelocity_ = FromBt(p.body->getAngularVelocity());
    }
    if (p.inWorld) impl_->world.removeRigidBody(p.body.get());
    for (Collider* c : p.colliders) {
        ColliderProxy& cp = *c->proxy_;
        // The link must go before the proxy is freed below, since Unregister(Collider&) follows
        // attached into the body's proxy.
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

}  // namespace lh
