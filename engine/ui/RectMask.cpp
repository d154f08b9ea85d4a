/*
 * Finds the mask that cuts an entity and tests screen points against its rectangle. Above walks up
 * the parents, and Contains leaves the geometry to RectTransformUtility.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace lh {

RectTransform* RectMask::GetRectTransform() const { return GetEntity().GetRectTransform(); }

void RectMask::OnCreate() {
    if (!GetRectTransform())
        Log::Error("RectMask on \"" + Name() + "\" needs a rect transform (create the entity with rect = true)",
                   this);
}

RectMask* RectMask::Above(const Entity& entity) {
    for (const Entity* e = entity.Parent(); e; e = e->Parent()) {
        // Tested before the canvas check, so a mask on the canvas entity itself still counts. A
        // disabled mask is passed over and the search goes on upwards.
        if (auto* m = e->GetComponent<RectMask>(); m && m->IsActiveAndEnabled() && m->GetRectTransform())
            return m;
        if (e->GetComponent<Canvas>()) return nullptr;  // masks act within their canvas
    }
    return nullptr;
}

bool RectMask::Contains(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = GetRectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace lh
