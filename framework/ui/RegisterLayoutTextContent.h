#pragma once
// Content types of the framework's layout and text widgets.
namespace lh {

class TypeRegistry;

void RegisterLayoutTextContent(TypeRegistry& registry);

}  // namespace lh
