#pragma once
// Content registration of the game's screens and their widgets, and the names of the screens'
// button handlers for the buttons' click callbacks.
namespace lh {

class TypeRegistry;

void RegisterScreensContent(TypeRegistry& registry);

}  // namespace lh
