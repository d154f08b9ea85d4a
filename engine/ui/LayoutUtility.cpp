/*
 * Picks an entity's preferred width or height in one scan of its components, with the axis chosen
 * by the reader passed to Preferred.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/ui/ILayoutElement.h"

namespace lh {

namespace {
template <class F>
float Preferred(const Entity& e, F read) {
    bool found = false;
    int bestPriority = 0;
    float best = 0;
    for (const auto& c : e.Components()) {
        auto* le = dynamic_cast<ILayoutElement*>(c.get());
        if (!le || !c->IsActiveAndEnabled()) continue;
        float v = read(*le);
        if (v < 0) continue;
        int p = le->LayoutPriority();
        // `found` lets the first valid value in even when its priority is negative. Given 50 at
        // priority 0, then 30 and 40 at priority 1, the result is 40.
        if (!found || p > bestPriority || (p == bestPriority && v > best)) {
            found = true;
            bestPriority = p;
            best = v;
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetPreferredWidth(const Entity& e) {
    return Preferred(e, [](ILayoutElement& le) { return le.PreferredWidth(); });
}

float LayoutUtility::GetPreferredHeight(const Entity& e) {
    return Preferred(e, [](ILayoutElement& le) { return le.PreferredHeight(); });
}

}  // namespace lh
