#include "framework/ui/CanvasManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

Canvas* CanvasManager::GetCanvas() const { return canvas.Get(); }

void CanvasManager::OnCreate() {
    Base::OnCreate();
    canvas = GetComponent<Canvas>();
    rectTransform = GetEntity().GetRectTransform();
    if (Canvas* c = canvas.Get()) {
        if (RectTransform* rt = c->GetRectTransform()) rectTransform = rt;
        // Fit now, so that conversions made before the first drawn frame use the screen's size.
        c->Refresh();
    }

    std::vector<CanvasElement*> found;
    GetEntity().GetComponentsInChildren(found, true);
    canvasElements.clear();
    canvasElements.reserve(found.size());
    for (CanvasElement* e : found) canvasElements.emplace_back(e);

    for (const Ref<CanvasElement>& ref : canvasElements) {
        CanvasElement* e = ref.Get();
        if (!e) continue;
        e->canvasManager = this;
        // Built in one batch with the manager, an element that is active in the content has not
        // been created yet and activating it again would do nothing: switch it off first, so
        // that the activation really wakes it and everything below it.
        if (!e->created && e->GetEntity().ActiveSelf()) e->Deactivate();
        e->Activate();
        e->Subscribe();
        e->Deactivate();
    }
}

void CanvasManager::OnDestroy() {
    for (const Ref<CanvasElement>& ref : canvasElements)
        if (CanvasElement* e = ref.Get()) e->Unsubscribe();
    Base::OnDestroy();
}

Vector3 CanvasManager::GetRectWorldSpacePositionFromWorldSpacePoint(const Camera& camera,
                                                                    const Vector3& point) const {
    const Vector3 v = camera.WorldToViewportPoint(point);
    if (!rectTransform) return {};
    const Vector2 size = rectTransform->SizeDelta();
    const Vector3 scale = rectTransform->LocalScale();
    return {v.x * size.x * scale.x, v.y * size.y * scale.y, 0.0f};
}

}  // namespace lh
