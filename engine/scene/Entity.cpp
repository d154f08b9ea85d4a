#include "engine/scene/Entity.h"

#include "engine/core/Log.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace lh {

Entity* Entity::Create(std::string name) { return Create(std::move(name), Options{}); }

Entity* Entity::Create(std::string name, const Options& options) {
    return World::Current().NewEntity(std::move(name), options);
}

Entity::~Entity() = default;

RectTransform* Entity::GetRectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

void Entity::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    world_->ActivationChanged(*this);
}

Component* Entity::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->entity_ = this;
    components_.push_back(std::move(component));
    world_->Register(*c);
    if (activeInHierarchy_ && !suspended_) {
        c->created_ = true;
        c->OnCreate();
        if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) world_->EnableComponent(*c);
    }
    return c;
}

void Entity::MarkPersistent() {
    Entity& root = transform_->Root().GetEntity();
    if (&root != this)
        Log::Warning("MarkPersistent on a child entity applies to its root: " + root.Name(), this);
    if (root.sceneIndex_ == 0) return;
    world_->RemoveRoot(root);
    std::vector<Entity*> stack{&root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        e->sceneIndex_ = 0;
        for (Transform* c : e->transform_->Children()) stack.push_back(&c->GetEntity());
    }
    world_->roots_[0].push_back(&root);
}

bool Entity::IsPersistent() const { return sceneIndex_ == 0; }

size_t Entity::ChildCount() const { return transform_->Children().size(); }
Entity& Entity::Child(size_t index) const { return transform_->Children()[index]->GetEntity(); }
Entity* Entity::Parent() const { return transform_->Parent() ? &transform_->Parent()->GetEntity() : nullptr; }

}  // namespace lh
