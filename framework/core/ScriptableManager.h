#pragma once
// ScriptableManager: the start-up loader that registers every settings asset derived from
// IAutoLoadableScriptable found in the resource store, keyed by its concrete type, so that
// any component can fetch "the" settings of a type:
//
//     const GameSettings& settings = ScriptableManager::GetScriptableObject<GameSettings>();
//
// The registry is filled once at start-up and does not change; the assets belong to the
// resource store and are shared, read-only data. Main thread only.
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineEndReset.h"
#include "engine/core/Result.h"
#include "engine/scene/Ref.h"
#include "framework/core/IAutoLoadable.h"
#include "framework/core/IAutoLoadableScriptable.h"

namespace lh {

class ScriptableManager : public IAutoLoadable {
public:
    /// Replaces the registry with every IAutoLoadableScriptable of the main resource store, in
    /// the store's order. Two assets of one concrete type fail the load, naming the type and
    /// both files; the registry is then left empty.
    [[nodiscard]] static LoadResult Load();

    /// The registered asset whose concrete type is exactly T (an asset of a subclass of T does
    /// not count). Throws ConfigurationError, naming T, when there is none. The reference is
    /// valid while the resource store lives (the whole run).
    template <class T>
    static T& GetScriptableObject() {
        static_assert(std::is_base_of_v<IAutoLoadableScriptable, T>, "T must be a settings asset type");
        return static_cast<T&>(Find(typeid(T)));
    }
    /// Whether an asset of exactly type T is registered.
    template <class T>
    static bool HasScriptableObject() {
        return TryFind(typeid(T)) != nullptr;
    }
    /// Number of registered assets.
    static size_t Count() { return scriptables_.size(); }

private:
    static IAutoLoadableScriptable& Find(std::type_index type);
    static IAutoLoadableScriptable* TryFind(std::type_index type);

    static inline std::vector<std::pair<std::type_index, Ref<IAutoLoadableScriptable>>> scriptables_;
    static inline const EngineEndReset engineEndReset_{scriptables_};
};

}  // namespace lh
