#pragma once
// Content types of the framework's layout and text widgets.
namespace lh {

class TypeRegistry;

void RegisterLayoutTextTypes(TypeRegistry& registry);

}  // namespace lh
