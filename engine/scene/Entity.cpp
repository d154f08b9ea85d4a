/*
 * Carries out the entity operations that involve the world or the hierarchy: creation, activation,
 * attaching components and moving between scenes. Attach runs component hooks before it returns,
 * so the entity itself may be gone after each one, and handles decide whether to go on.
 */
#include "engine/scene/Entity.h"

#include "engine/core/Log.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace lh {

Entity* Entity::Create(std::string name) { return Create(std::move(name), Options{}); }

Entity* Entity::Create(std::string name, const Options& options) {
    return World::Current().NewEntity(std::move(name), options);
}

Entity::~Entity() = default;

RectTransform* Entity::GetRectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

// The flag changes before the world is told, and nothing here touches the entity afterwards, since
// hooks may run in that call.
void Entity::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    world_->ActivationChanged(*this);
}

Component* Entity::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    if (destroying_) {
        // The component passed in is freed on return, as this function owns it.
        Log::Error("AddComponent on an entity being destroyed is ignored", this);
        return nullptr;
    }
    c->entity_ = this;
    components_.push_back(std::move(component));
    World& world = *world_;
    world.Register(*c);
    if (activeInHierarchy_ && !suspended_) {
        // OnCreate may destroy the component or this entity at once: both are checked by handle.
        const ObjectHandle self = Handle(), added = c->Handle();
        // Set before the hook, because SetEnabled does not reach the world while it is false.
        c->created_ = true;
        GuardHook(c, "OnCreate", [c] { c->OnCreate(); });
        if (!Object::Resolve(self) || !Object::Resolve(added)) return nullptr;
        // Switching off and on again inside OnCreate already enables the component through
        // SetEnabled; the live_ check prevents a second OnEnable.
        if (c->enabled_ && activeInHierarchy_ && !c->live_ && !c->destroyed_) world.EnableComponent(*c);
        if (!Object::Resolve(added)) return nullptr;
    }
    return c;
}

void Entity::MarkPersistent() {
    Entity& root = transform_->Root().GetEntity();
    if (&root != this)
        Log::Warning("MarkPersistent on a child entity applies to its root: " + root.Name(), this);
    if (root.sceneIndex_ == 0) return;
    // rootSlot_ belongs to the old scene's list, so the root leaves that list before its index
    // changes.
    world_->RemoveRoot(root);
    root.SetSceneIndex(0);
    world_->AddRoot(root);
}

void Entity::SetSceneIndex(int scene) {
    // Moving a pooled element back under its holder happens in steady play: the walk keeps its
    // stack between calls (nothing it calls can come back here).
    static thread_local std::vector<Entity*> stack;
    stack.clear();
    stack.push_back(this);
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        e->sceneIndex_ = scene;
        for (Transform* c : e->transform_->Children()) stack.push_back(&c->GetEntity());
    }
}

bool Entity::IsPersistent() const { return sceneIndex_ == 0; }

size_t Entity::ChildCount() const { return transform_->Children().size(); }
// The index is not checked and must be below ChildCount().
Entity& Entity::Child(size_t index) const { return transform_->Children()[index]->GetEntity(); }
Entity* Entity::Parent() const { return transform_->Parent() ? &transform_->Parent()->GetEntity() : nullptr; }

}  // namespace lh
