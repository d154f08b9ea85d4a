#pragma once
// An entity: a named object in a scene with a transform, ordered components and children.
// Entities are owned by the world; create them with Entity::Create and end them with
// Destroy (deferred to the end of the frame) or DestroyImmediate.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace lh {

class Component;
class Transform;
class RectTransform;
class World;

class Entity final : public Object {
public:
    struct Options {
        Transform* parent = nullptr;
        bool active = true;
        bool rect = false;  ///< give it a RectTransform (UI objects)
        int layer = 0;
    };

    /// Creates an entity in the active scene (or under `parent`). Callbacks of components
    /// added to it run at once unless a build batch is open (see World::BuildBatch).
    static Entity* Create(std::string name);
    static Entity* Create(std::string name, const Options& options);
    ~Entity() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs OnCreate/OnEnable of this entity and its active descendants at once;
    /// deactivating runs OnDisable and stops their routines.
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    /// The rect transform of a UI entity, or nullptr.
    RectTransform* GetRectTransform() const;

    /// Adds a component; on an active entity its OnCreate and OnEnable run before this returns.
    /// Returns nullptr when those hooks destroyed the component (or its entity) at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        return Attach(std::move(owned)) ? raw : nullptr;
    }
    /// Adds an already constructed component (the content registry uses this); nullptr as above.
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// This entity first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// This entity first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Survives scene loads (applies to the entity's root).
    void MarkPersistent();
    bool IsPersistent() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    /// Children as entities, in sibling order.
    size_t ChildCount() const;
    Entity& Child(size_t index) const;
    /// The parent entity, or nullptr for a root.
    Entity* Parent() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    Entity() = default;
    Component* Attach(std::unique_ptr<Component> component);
    void SetSceneIndex(int scene);  // this entity and its descendants

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    int sceneIndex_ = 1;  // 0: persistent, 1: the active scene
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool suspended_ = false;  // built inside an open batch: no callbacks yet
    bool destroyRequested_ = false;
    bool destroying_ = false;
    bool freeing_ = false;  // its memory goes in the destruction pass running now
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    World* world_ = nullptr;
    size_t ownerIndex_ = 0;  // slot in the world's entity list
    size_t rootSlot_ = 0;    // slot in its scene's root list, while a root
};

}  // namespace lh

namespace lh {

template <class T>
T* Entity::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
void Entity::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !suspended_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = Child(i).GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Entity::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !suspended_) return;
    GetComponents(out);
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        Child(i).GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Entity::GetComponentInParent() const {
    for (const Entity* e = this; e; e = e->Parent())
        if (T* c = e->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return entity_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return entity_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return entity_->GetComponentInParent<T>();
}

}  // namespace lh

#include "engine/scene/Transform.h"
