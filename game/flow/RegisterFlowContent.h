#pragma once
namespace lh {

class TypeRegistry;

/// Game state, settings, levels, progress and the splash stand-in.
void RegisterFlowContent(TypeRegistry& registry);

}  // namespace lh
