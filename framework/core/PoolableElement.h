#pragma once
// PoolableElement: the base of every component that lives in an object pool (coins, pop-ups,
// particles, collider segments...). Pools are keyed by the element's concrete type; a
// template in the resource store whose root object carries a PoolableElement subclass is a
// variant of that type's pool (see PoolsManager).
//
// Lifecycle inside a pool, in order:
//   retrieval:  (preCreate sees it inactive) -> activated -> Subscribe() -> OnRetrieved()
//   return:     Unsubscribe() -> OnReturned() -> deactivated -> back under the pool's holder
// An element belongs to its pool for the whole run: never destroy one, return it.
#include "framework/core/Base.h"

namespace lh {

class Pool;

class PoolableElement : public Base {
public:
    /// Whether PoolsManager::ReturnAllElements (the level reset) takes this type's elements
    /// back. Asked once per template when the pools are built, of a default-made component of
    /// the template's type, so the answer must depend on the type only.
    virtual bool IsReturnToPoolWithAllElements() const { return true; }

protected:
    /// After the element has been activated on retrieval: subscribe to events here.
    virtual void Subscribe() {}
    /// First thing on return, while still active.
    virtual void Unsubscribe() {}
    /// Last thing on retrieval.
    virtual void OnRetrieved() {}
    /// On return, after Unsubscribe(), before deactivation.
    virtual void OnReturned() {}

private:
    friend class Pool;
};

}  // namespace lh
