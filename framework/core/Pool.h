#pragma once
// Pool: the elements of one concrete PoolableElement type, made from that type's templates
// (its variants). PoolsManager owns one per type; game code goes through PoolsManager.
//
// A pool hands out a free element chosen at random (so that variants mix), or copies a
// template chosen at random when none is free; it never destroys an element it made and
// grows without limit. Free elements are inactive children of the pool's holder, a
// persistent, empty object named "pool." + the type's name. Once the pool has grown to its
// working size, retrieval and return allocate nothing.
//
// Elements destroyed by someone else (for example with a scene they were moved into) are
// forgotten: they are never handed out again. Main thread only.
#include <cstddef>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/Template.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "framework/core/FunctionRef.h"
#include "framework/core/PoolableElement.h"

namespace lh {

class Pool {
public:
    using PreCreate = FunctionRef<void(PoolableElement&)>;

    /// An empty pool for `type`; creates its holder "pool." + `typeName` in the current world
    /// and makes it persistent.
    Pool(std::type_index type, std::string typeName);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// Adds a variant. `returnWithAllElements` is the template type's answer to
    /// IsReturnToPoolWithAllElements(); the last template added sets the pool's flag.
    void AddElementPrefab(const Template& prefab, bool returnWithAllElements);

    /// A free element, or a new copy of a random template when none is free. `preCreate`
    /// (optional) receives it while it is still inactive; then it is activated, Subscribe()d
    /// and OnRetrieved(). nullptr, with an error logged, only when no copy could be made (no
    /// live template, or a template whose root lacks this pool's type).
    PoolableElement* RetrieveElement(PreCreate preCreate = {});
    /// Makes free elements until the pool holds at least `count` live ones (out or free), and
    /// room in its lists for that many, so that the next `count` retrievals and returns
    /// allocate nothing. For a level's start: a copy made during play allocates. Returns how
    /// many it made (fewer than asked only when a copy failed, error logged).
    size_t Prewarm(size_t count);
    /// Takes a retrieved element back: Unsubscribe(), OnReturned(), deactivated, re-parented
    /// under the holder keeping its world pose. An element this pool does not have out (never
    /// retrieved, or already returned) is refused with an error and left as it is.
    void ReturnElement(PoolableElement& element);
    /// Takes back every element that is out, in retrieval order, when the pool's flag is set;
    /// does nothing otherwise.
    void ReturnAllElements();
    /// Destroys (at the end of the frame) every element this pool made; templates and holder
    /// stay.
    void DestroyElements();

    std::type_index Type() const { return type_; }
    const std::string& TypeName() const { return typeName_; }
    /// The holder; nullptr once destroyed (a later copy makes a new one).
    Entity* Holder() const { return holder_.Get(); }
    bool IsReturnToPoolWithAllElements() const { return isReturnToPoolWithAllElements_; }
    size_t PrefabCount() const { return prefabs_.size(); }
    /// Live elements handed out and not returned, and live free ones.
    size_t ActiveCount() const;
    size_t InactiveCount() const;
    /// A new list of the live elements handed out, in retrieval order.
    std::vector<PoolableElement*> ActiveElements() const;

private:
    static bool IsUsable(const Ref<PoolableElement>& element);
    PoolableElement* Instantiate();
    PoolableElement* GetFromInactiveElements();
    void RetrieveElementActions(PoolableElement& element, PreCreate preCreate);
    void ReturnElementActions(PoolableElement& element);
    Entity& EnsureHolder();

    std::type_index type_;
    std::string typeName_;
    std::vector<Ref<const Template>> prefabs_;
    std::vector<Ref<PoolableElement>> activeElements_;
    std::vector<Ref<PoolableElement>> inactiveElements_;
    std::vector<Ref<PoolableElement>> returning_;  // ReturnAllElements' working list, kept for its storage
    bool isReturnToPoolWithAllElements_ = false;
    Ref<Entity> holder_;
};

}  // namespace lh
