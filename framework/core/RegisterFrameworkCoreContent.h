#pragma once
// The framework core's content types: components and assets that content files may name.
namespace lh {

class TypeRegistry;

void RegisterFrameworkCoreContent(TypeRegistry& registry);

}  // namespace lh
