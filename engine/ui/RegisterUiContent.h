#pragma once
// Content registration of the UI types (components, assets, records and enums).
namespace lh {

class TypeRegistry;

/// Registers Canvas, Image, Text, LayoutElement and the Sprite asset with their records and enums.
void RegisterUiContent(TypeRegistry& registry);

}  // namespace lh
