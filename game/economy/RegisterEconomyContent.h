#pragma once
namespace lh {

class TypeRegistry;

/// Coins, staff and their triggers, the crash particle and the reward pop-up.
void RegisterEconomyContent(TypeRegistry& registry);

}  // namespace lh
