/*
 * Builds one pool for each pooled type found among the store's templates and routes each request
 * to the pool whose type matches exactly. CreatePools has to run first: until then the shared
 * static list is empty, so retrieval throws and a return only logs an error.
 */
#include "framework/core/PoolsManager.h"

#include "engine/content/ResourceStore.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/ContentTypeName.h"

namespace lh {

namespace {

struct ElementType {
    const TypeInfo* info = nullptr;
    std::type_index type = typeid(void);
    bool returnWithAllElements = true;
};

// The pooled type of a template: the first component type of its root object that is a
// PoolableElement. Asked of a default-made probe, as the store itself finds templates by type.
bool FindElementType(const Template& prefab, ElementType& out) {
    for (const std::string& typeName : prefab.RootComponentTypes()) {
        const TypeInfo* info = TypeRegistry::Global().Find(typeName);
        if (!info || !info->makeComponent) continue;
        // A throwaway component is made to test its base class and ask its virtual method. It dies
        // at the end of the pass, so nothing in `out` may point to it.
        std::unique_ptr<Component> probe = info->makeComponent();
        if (auto* element = dynamic_cast<PoolableElement*>(probe.get())) {
            out.info = info;
            out.type = typeid(*element);
            out.returnWithAllElements = element->IsReturnToPoolWithAllElements();
            return true;
        }
    }
    return false;
}

}  // namespace

LoadResult PoolsManager::CreatePools() {
    // Cleared before the store is checked, so a failed load leaves no pools rather than the old
    // ones.
    pools_.clear();
    ResourceStore* store = ResourceStore::Main();
    if (!store) return {"PoolsManager: there is no resource store to build the pools from"};
    for (const Template* prefab : store->TemplatesWith<PoolableElement>()) {
        ElementType element;
        if (!FindElementType(*prefab, element)) continue;
        // Two templates with the same element type share one pool: the first creates it, the
        // second finds it and only adds a variant.
        Pool* pool = FindPool(element.type);
        if (!pool) {
            pools_.push_back(std::make_unique<Pool>(element.type, element.info->name));
            pool = pools_.back().get();
        }
        pool->AddElementPrefab(*prefab, element.returnWithAllElements);
    }
    return {};
}

Pool* PoolsManager::FindPool(std::type_index type) {
    for (const auto& pool : pools_)
        if (pool->Type() == type) return pool.get();
    return nullptr;
}

Pool& PoolsManager::PoolOf(std::type_index type) {
    if (Pool* pool = FindPool(type)) return *pool;
    throw ConfigurationError("PoolsManager: no pool for element type " + ContentTypeName(type) +
                             ": the resource store holds no template whose root object has one");
}

PoolableElement* PoolsManager::RetrieveElement(std::type_index type, PreCreate preCreate) {
    return PoolOf(type).RetrieveElement(preCreate);
}

void PoolsManager::ReturnElement(PoolableElement& element) {
    // typeid of a polymorphic reference gives the run-time type, so an element passed as its base
    // still reaches its own pool.
    Pool* pool = FindPool(typeid(element));
    if (!pool) {
        Log::Error("PoolsManager: \"" + element.Name() + "\" cannot be returned: there is no pool for " +
                       ContentTypeName(typeid(element)),
                   &element);
        return;
    }
    pool->ReturnElement(element);
}

void PoolsManager::ReturnAllElements() {
    // Pools are handled one after another: an element that some OnReturned retrieves from a later
    // pool is taken back in this same pass if that pool's flag is set.
    for (const auto& pool : pools_) pool->ReturnAllElements();
}

size_t PoolsManager::Prewarm(std::type_index type, size_t count) { return PoolOf(type).Prewarm(count); }

void PoolsManager::ReturnElements(std::type_index type) { PoolOf(type).ReturnAllElements(); }

std::vector<PoolableElement*> PoolsManager::GetActiveElements(std::type_index type) {
    return PoolOf(type).ActiveElements();
}

}  // namespace lh
