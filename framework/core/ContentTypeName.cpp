/*
 * Looks the type up in the global registry, falling back to the compiler's type name.
 */
#include "framework/core/ContentTypeName.h"

#include "engine/content/TypeRegistry.h"

namespace lh {

std::string ContentTypeName(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(type)) return info->name;
    return type.name();
}

}  // namespace lh
