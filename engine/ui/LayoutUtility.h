#pragma once
// Reads the preferred size of an entity from its layout elements.
#include "engine/scene/Entity.h"

namespace lh {

class LayoutUtility {
public:
    /// Among the active, enabled ILayoutElement components of `entity`, the value of the highest
    /// priority that has a preference (the largest value when several share that priority); 0 when
    /// none has one.
    static float GetPreferredWidth(const Entity& entity);
    static float GetPreferredHeight(const Entity& entity);
};

}  // namespace lh
