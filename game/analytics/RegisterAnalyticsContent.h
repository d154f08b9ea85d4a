#pragma once
namespace lh {

class TypeRegistry;

/// The analytics and attribution managers.
void RegisterAnalyticsContent(TypeRegistry& registry);

}  // namespace lh
