/*
 * Moves elements between a free list and an active list, copying a template when no live element
 * is free. Retrieval takes an element off the free list and runs the activation steps; return runs
 * the opposite steps and puts it back. The lists hold Refs, which turn empty once the object is
 * destroyed, so the code tests them again after calls that may run game code. New copies and
 * returned elements are parked, inactive, under the holder.
 */
#include "framework/core/Pool.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace lh {

Pool::Pool(std::type_index type, std::string typeName) : type_(type), typeName_(std::move(typeName)) {
    EnsureHolder();
}

Entity& Pool::EnsureHolder() {
    // A holder that is gone or already marked for destruction is replaced, so callers can parent
    // to the result at once.
    if (Entity* holder = holder_.Get(); holder && !holder->IsDestroyRequested()) return *holder;
    Entity* holder = Entity::Create("pool." + typeName_);
    holder->MarkPersistent();
    holder_ = holder;
    return *holder;
}

void Pool::AddElementPrefab(const Template& prefab, bool returnWithAllElements) {
    isReturnToPoolWithAllElements_ = returnWithAllElements;
    prefabs_.emplace_back(&prefab);
}

// Destruction can be requested on the component or on its entity while the Ref still resolves, so
// all three conditions are needed to call an element live.
bool Pool::IsUsable(const Ref<PoolableElement>& element) {
    PoolableElement* e = element.Get();
    return e && !e->IsDestroyRequested() && !e->GetEntity().IsDestroyRequested();
}

size_t Pool::ActiveCount() const {
    return static_cast<size_t>(std::count_if(activeElements_.begin(), activeElements_.end(), IsUsable));
}

size_t Pool::InactiveCount() const {
    return static_cast<size_t>(std::count_if(inactiveElements_.begin(), inactiveElements_.end(), IsUsable));
}

std::vector<PoolableElement*> Pool::ActiveElements() const {
    std::vector<PoolableElement*> out;
    for (const auto& e : activeElements_)
        if (IsUsable(e)) out.push_back(e.Get());
    return out;
}

PoolableElement* Pool::RetrieveElement(PreCreate preCreate) {
    PoolableElement* element = GetFromInactiveElements();
    if (!element) element = Instantiate();
    if (!element) return nullptr;
    RetrieveElementActions(*element, preCreate);
    return element;
}

PoolableElement* Pool::GetFromInactiveElements() {
    // Forget elements destroyed behind the pool's back first, so the pick is uniform over
    // the ones that can really be handed out.
    std::erase_if(inactiveElements_, [](const Ref<PoolableElement>& e) { return !IsUsable(e); });
    if (inactiveElements_.empty()) return nullptr;
    int index = Random::Global().Range(0, static_cast<int>(inactiveElements_.size()));
    PoolableElement* element = inactiveElements_[static_cast<size_t>(index)].Get();
    // Off the free list before preCreate or OnRetrieved runs, so a retrieval made inside them
    // cannot pick the same element.
    inactiveElements_.erase(inactiveElements_.begin() + index);
    return element;
}

PoolableElement* Pool::Instantiate() {
    std::erase_if(prefabs_, [](const Ref<const Template>& t) { return t.IsEmpty(); });
    if (prefabs_.empty()) {
        Log::Error("Pool " + typeName_ + ": no template left to copy an element from");
        return nullptr;
    }
    int index = Random::Global().Range(0, static_cast<int>(prefabs_.size()));
    const Template& prefab = *prefabs_[static_cast<size_t>(index)].Get();
    Entity* copy = prefab.Instantiate();
    if (!copy) return nullptr;  // the template's own error is already logged
    PoolableElement* element = nullptr;
    for (const auto& component : copy->Components()) {
        const Component& candidate = *component;  // typeid of a plain reference: no side effect to evaluate
        // An exact type match: a component of a class derived from the pool's type does not count,
        // since pools are keyed by concrete type.
        if (typeid(candidate) == type_) {
            element = static_cast<PoolableElement*>(component.get());
            break;
        }
    }
    if (!element) {
        Log::Error("Pool " + typeName_ + ": the copy of template \"" + prefab.Name() + "\" has no " +
                   typeName_ + " on its root object");
        World::DestroyImmediate(copy);
        return nullptr;
    }
    copy->SetName(prefab.Name());
    copy->MarkPersistent();
    copy->GetTransform().SetParent(&EnsureHolder().GetTransform(), true);
    // Inactive from the start, so that preCreate meets a fresh copy in the same state as a reused
    // one.
    copy->SetActive(false);
    return element;
}

size_t Pool::Prewarm(size_t count) {
    std::erase_if(inactiveElements_, [](const Ref<PoolableElement>& e) { return !IsUsable(e); });
    const size_t out = ActiveCount();
    activeElements_.reserve(count);
    inactiveElements_.reserve(count);
    // Reserved too, because ReturnAllElements swaps this list's storage with the active list's.
    returning_.reserve(count);
    size_t made = 0;
    // Dead entries were dropped above, so the size counts live free elements. With count 10, 3 out
    // and 4 free, the loop makes 3 more and stops at 3 + 7.
    while (out + inactiveElements_.size() < count) {
        PoolableElement* element = Instantiate();
        if (!element) break;
        inactiveElements_.emplace_back(element);
        ++made;
    }
    return made;
}

void Pool::RetrieveElementActions(PoolableElement& element, PreCreate preCreate) {
    Ref<PoolableElement> ref(&element);
    if (preCreate) preCreate(element);
    activeElements_.push_back(ref);
    if (!ref) return;  // preCreate destroyed it at once
    element.GetEntity().SetActive(true);
    // Activation and each hook may destroy the element, so the Ref is tested before every further
    // call on it.
    if (ref) element.Subscribe();
    if (ref) element.OnRetrieved();
}

void Pool::ReturnElement(PoolableElement& element) {
    auto it = std::find(activeElements_.begin(), activeElements_.end(), &element);
    if (it == activeElements_.end()) {
        Log::Error("Pool " + typeName_ + ": \"" + element.Name() +
                       "\" is not out of this pool (returned twice, or never retrieved); left as it is",
                   &element);
        return;
    }
    // Erased before the hooks run: a second return from inside OnReturned then finds no entry and
    // is refused.
    activeElements_.erase(it);
    if (element.IsDestroyRequested() || element.GetEntity().IsDestroyRequested()) return;
    Ref<PoolableElement> ref(&element);
    ReturnElementActions(element);
    if (IsUsable(ref)) inactiveElements_.push_back(ref);
}

void Pool::ReturnElementActions(PoolableElement& element) {
    Ref<PoolableElement> ref(&element);
    element.Unsubscribe();
    if (ref) element.OnReturned();
    if (!ref) return;
    element.GetEntity().SetActive(false);
    element.GetTransform().SetParent(&EnsureHolder().GetTransform(), true);
}

void Pool::ReturnAllElements() {
    if (!isReturnToPoolWithAllElements_) return;
    // Work on a list of its own: an element's OnReturned may retrieve others, which then
    // stay out.
    returning_.swap(activeElements_);
    for (const Ref<PoolableElement>& ref : returning_) {
        if (!IsUsable(ref)) continue;
        ReturnElementActions(*ref.Get());
        // OnReturned may have destroyed the element, in which case it gets no free entry.
        if (IsUsable(ref)) inactiveElements_.push_back(ref);
    }
    returning_.clear();
}

// Covers elements that are out as well as free ones. The entries go at once, so a later retrieval
// copies a template again.
void Pool::DestroyElements() {
    for (auto* list : {&activeElements_, &inactiveElements_}) {
        for (const Ref<PoolableElement>& ref : *list)
            if (PoolableElement* e = ref.Get()) World::Destroy(&e->GetEntity());
        list->clear();
    }
}

}  // namespace lh
