#pragma once
// Content registration of the framework's UI widgets (canvas manager, buttons, toggles).
namespace lh {

class TypeRegistry;

void RegisterFrameworkUiContent(TypeRegistry& registry);

}  // namespace lh
