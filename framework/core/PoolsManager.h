#pragma once
// PoolsManager: the process-wide object pools, one per concrete PoolableElement type, built
// at start-up from every template in the resource store whose root object carries a
// PoolableElement subclass. Templates of one type are variants of one pool.
//
//     Coin* coin = PoolsManager::RetrieveElement<Coin>([&](Coin& c) { c.SetPosition(at); });
//     ...
//     PoolsManager::ReturnElement(*coin);
//
// Retrieving a type without a pool (no template of it in the store) throws
// ConfigurationError; returning something the pools did not hand out is refused with an
// error in the log. Main thread only.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/EngineEndReset.h"
#include "engine/core/Result.h"
#include "framework/core/FunctionRef.h"
#include "framework/core/IAutoLoadable.h"
#include "framework/core/Pool.h"
#include "framework/core/PoolableElement.h"

namespace lh {

class PoolsManager : public IAutoLoadable {
public:
    using PreCreate = Pool::PreCreate;

    /// Replaces the pools with new, empty ones built from the main resource store (in the
    /// store's order): one holder per type, no element made yet. Pools of a previous run
    /// are dropped, their elements left to their world.
    [[nodiscard]] static LoadResult Load() { return CreatePools(); }
    [[nodiscard]] static LoadResult CreatePools();

    /// An element of type T from its pool (see Pool::RetrieveElement). `preCreate`, if given,
    /// is called with the element (a T&) before it is activated. Throws ConfigurationError
    /// when T has no pool; nullptr only when no copy could be made (error logged).
    template <class T>
    static T* RetrieveElement() {
        return static_cast<T*>(RetrieveElement(typeid(T)));
    }
    template <class T, class F>
    static T* RetrieveElement(F&& preCreate) {
        static_assert(std::is_base_of_v<PoolableElement, T>);
        auto typed = [&preCreate](PoolableElement& e) { preCreate(static_cast<T&>(e)); };
        return static_cast<T*>(RetrieveElement(typeid(T), typed));
    }
    /// The same for a type known at run time.
    static PoolableElement* RetrieveElement(std::type_index type, PreCreate preCreate = {});

    /// The pool's Prewarm: at least `count` elements of the type made up front (a level's start
    /// calls it with what the level can use at once, so steady play copies no template).
    /// Throws ConfigurationError when the type has no pool.
    static size_t Prewarm(std::type_index type, size_t count);
    template <class T>
    static size_t Prewarm(size_t count) {
        return Prewarm(typeid(T), count);
    }
    /// Gives `element` back to the pool of its own concrete type.
    static void ReturnElement(PoolableElement& element);
    /// Every pool's ReturnAllElements, in the order the pools were built.
    static void ReturnAllElements();
    /// One pool's ReturnAllElements (nothing for a pool that does not take part in returning
    /// all). Throws ConfigurationError when the type has no pool.
    static void ReturnElements(std::type_index type);
    /// A new list of the pool's elements that are out, in retrieval order. Throws
    /// ConfigurationError when the type has no pool.
    static std::vector<PoolableElement*> GetActiveElements(std::type_index type);
    template <class T>
    static std::vector<T*> GetActiveElements() {
        std::vector<T*> out;
        for (PoolableElement* e : GetActiveElements(typeid(T))) out.push_back(static_cast<T*>(e));
        return out;
    }

    /// The pool of a type, or nullptr.
    static Pool* FindPool(std::type_index type);
    static size_t PoolCount() { return pools_.size(); }
    static Pool& PoolAt(size_t index) { return *pools_[index]; }

private:
    static Pool& PoolOf(std::type_index type);

    static inline std::vector<std::unique_ptr<Pool>> pools_;
    static inline const EngineEndReset engineEndReset_{pools_};
};

}  // namespace lh
