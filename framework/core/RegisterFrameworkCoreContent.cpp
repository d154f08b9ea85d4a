/*
 * Makes the framework core's types known to the type registry under the string names that content
 * files use, and passes the same registry on for the input and camera types. Renaming one of these
 * strings breaks content that spells the old name, even though the C++ still compiles.
 */
#include "framework/core/RegisterFrameworkCoreContent.h"

#include "engine/content/TypeRegistry.h"
#include "framework/core/RegisterInputCameraContent.h"
#include "framework/core/TargetFrameRate.h"
#include "framework/core/TovrikLogType.h"
#include "framework/core/TovrikLogTypeScriptable.h"

namespace lh {

void RegisterFrameworkCoreContent(TypeRegistry& registry) {
    registry.Enum<TovrikLogType>("TovrikLogType", {{"Singleton", TovrikLogType::Singleton},
                                                   {"Analytics", TovrikLogType::Analytics},
                                                   {"Monetization", TovrikLogType::Monetization},
                                                   {"Events", TovrikLogType::Events},
                                                   {"IAP", TovrikLogType::IAP}});
    // Its logTypes field holds values of the enum registered just above.
    registry.Asset<TovrikLogTypeScriptable>("TovrikLogTypeScriptable")
        .Field("logTypes", &TovrikLogTypeScriptable::logTypes);
    RegisterInputCameraContent(registry);
    registry.Component<TargetFrameRate>("TargetFrameRate").Field("frameRate", &TargetFrameRate::frameRate);
}

}  // namespace lh
