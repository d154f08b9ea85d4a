/*
 * Binds the two analytics components to the names content uses for them; changing a string breaks
 * content that still names the old one.
 */
#include "game/analytics/RegisterAnalyticsContent.h"

#include "engine/content/TypeRegistry.h"
#include "game/analytics/BrindleAnalyticsManager.h"
#include "game/analytics/SkAdNetworkManager.h"

namespace lh {

void RegisterAnalyticsContent(TypeRegistry& registry) {
    registry.Component<BrindleAnalyticsManager>("BrindleAnalyticsManager");
    registry.Component<SkAdNetworkManager>("SkAdNetworkManager");
}

}  // namespace lh
