#pragma once
// CanvasManager: sits on the root of a screen-space canvas and owns the elements below it.
// When created it wakes every CanvasElement in its children (inactive ones included, in
// hierarchy order) so that it finds its manager, calls its Subscribe() and hides it again: all
// screens begin hidden and listening. When destroyed it calls their Unsubscribe().
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Base.h"

namespace lh {

class Camera;
class Canvas;
class CanvasElement;
class RectTransform;

class CanvasManager : public Base {
public:
    /// The canvas on the manager's own object; null when it has none.
    Canvas* GetCanvas() const;
    /// The canvas's rectangle.
    RectTransform* GetCanvasRectTransform() const { return rectTransform; }
    /// Every element found at start-up, in hierarchy order; entries read empty once destroyed.
    const std::vector<Ref<CanvasElement>>& GetCanvasElements() const { return canvasElements; }

    /// The point of this screen-space canvas (world units: pixels from the screen's lower-left
    /// corner) that covers `point` as `camera` sees it; z is 0.
    Vector3 GetRectWorldSpacePositionFromWorldSpacePoint(const Camera& camera, const Vector3& point) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Canvas> canvas;
    RectTransform* rectTransform = nullptr;  // the canvas entity's own: lives as long as we do
    std::vector<Ref<CanvasElement>> canvasElements;
};

}  // namespace lh
