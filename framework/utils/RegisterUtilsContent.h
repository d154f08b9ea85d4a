#pragma once
namespace lh {
class TypeRegistry;
/// The framework's motion, trail, geometry and development helpers that content may place.
void RegisterUtilsContent(TypeRegistry& registry);
}  // namespace lh
