/*
 * Registers the tween enums with the content type registry, taking the ease names from
 * Easing::Name so that they are spelled in one table only.
 */
#include "engine/tween/RegisterTweenContent.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSettings.h"

namespace lh {

void RegisterTweenContent(TypeRegistry& r) {
    r.Enum<Ease>("Ease", {});
    // Covers 0 (Unset) to 31 (InOutBounce), adding each name to the list registered empty above.
    for (int i = 0; i < Easing::kCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        EnumNames<Ease>::values.emplace_back(std::string(Easing::Name(e)), e);
    }
    r.Enum<LoopType>("LoopType",
                     {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    r.Enum<UpdatePhase>("UpdatePhase", {{"Normal", UpdatePhase::Normal},
                                        {"Late", UpdatePhase::Late},
                                        {"Fixed", UpdatePhase::Fixed},
                                        {"Manual", UpdatePhase::Manual}});
}

}  // namespace lh
