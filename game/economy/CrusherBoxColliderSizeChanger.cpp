/*
 * Sets the crusher box's width from a table indexed by the crusher value; a negative index leaves
 * the box as it is.
 */
#include "game/economy/CrusherBoxColliderSizeChanger.h"

#include "engine/core/Log.h"

namespace lh {

void CrusherBoxColliderSizeChanger::UpdateAction() {
    BoxCollider* box = boxCollider.Get();
    if (box == nullptr) {
        Log::Error("CrusherBoxColliderSizeChanger \"" + Name() + "\" has no boxCollider", this);
        return;
    }
    const int index = CrusherIndex(widthes.size());
    if (index < 0) return;
    const float w = widthes[static_cast<size_t>(index)];
    const Vector3 size = box->Size();
    const Vector3 center = box->Center();
    box->SetSize({w, size.y, size.z});
    // Half the width keeps one face at x = 0: width 3 spans 0 to 3.
    box->SetCenter({w * 0.5f, center.y, center.z});
}

}  // namespace lh
