/*
 * Ties the countdown and its displays to their content names; the displays have no fields to fill
 * in.
 */
#include "game/flow/RegisterTimeContent.h"

#include "engine/content/TypeRegistry.h"
#include "game/flow/HandTimeWatch.h"
#include "game/flow/TimeElapseWarning.h"
#include "game/flow/TimeManager.h"

namespace lh {

void RegisterTimeContent(TypeRegistry& r) {
    // These fields matter only where the upgrade or settings cannot supply the value.
    r.Component<TimeManager>("TimeManager")
        .Field("fallbackTime", &TimeManager::fallbackTime)
        .Field("fallbackStartDelay", &TimeManager::fallbackStartDelay)
        .Field("fallbackWarnTime", &TimeManager::fallbackWarnTime);
    r.Component<TimeElapseWarning>("TimeElapseWarning");
    r.Component<HandTimeWatch>("HandTimeWatch");
}

}  // namespace lh
