#pragma once
// Content registration of the countdown and its displays.
namespace lh {

class TypeRegistry;

void RegisterTimeContent(TypeRegistry& registry);

}  // namespace lh
