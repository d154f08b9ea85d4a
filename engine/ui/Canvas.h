#pragma once
// The root of a tree of UI graphics. A screen-space canvas covers the whole screen: it fits its
// own rectangle to the screen each frame, scaling a reference resolution (portrait 1080 x 1920 by
// default) so that canvas units map to screen pixels by ScaleFactor(); its world space is screen
// pixels with the origin at the bottom-left. A world-space canvas is placed in the 3D scene like
// any object (content sets its rectangle and a small scale) and is seen through a camera.
//
// Graphics draw in hierarchy order (depth first, siblings in order), later ones on top. Canvases
// draw world-space first, then screen-space, each group by sorting order, ties in hierarchy order;
// the order never depends on which canvas was shown or hidden first. A canvas below another canvas
// is its own canvas; its graphics belong to it only. It sorts by the sorting order of the topmost
// canvas above it and draws in hierarchy order among that tree's canvases (after the canvas it is
// in, before that canvas's later siblings). It keeps the transform it was given (only a root
// canvas is fitted to the screen) and should have the render mode of the canvas above it.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace lh {

enum class CanvasRenderMode : uint8_t { ScreenSpace, WorldSpace };
enum class CanvasScaleMode : uint8_t {
    ConstantPixelSize,    ///< one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize,  ///< the reference resolution is scaled to the screen
};

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Canvas size at scale 1 (ScaleWithScreenSize), in canvas units.
    Vector2 referenceResolution{1080, 1920};
    /// 0 fits the width, 1 the height, between blends the two (in log space).
    float matchWidthOrHeight = 0;
    /// Pixels per canvas unit (ConstantPixelSize).
    float scaleFactor = 1;
    /// Higher draws later (on top) and is hit first. A nested canvas draws by its root canvas's.
    int sortingOrder = 0;
    /// World space: the camera that sees it, for drawing and pointer events; empty means
    /// Camera::Main().
    Ref<Camera> worldCamera;

    bool IsScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpace; }
    /// Screen pixels per canvas unit for a screen-space canvas at the current screen size; 1 for a
    /// world-space canvas.
    float ScaleFactor() const;
    /// The camera pointer events and drawing use: nullptr for screen space, else worldCamera or
    /// Camera::Main() (nullptr when there is none: the canvas is then neither drawn nor hit).
    Camera* EventCamera() const;
    RectTransform* GetRectTransform() const { return GetEntity().GetRectTransform(); }

    /// Fits a screen-space canvas to the current screen (changes its transform only when the fit
    /// changed) and rebuilds the draw order of its graphics.
    void Refresh();
    /// Graphics in draw order as of the last Refresh(), active and enabled at that time; entries
    /// read empty once destroyed.
    const std::vector<Ref<Graphic>>& DrawOrder() const { return drawOrder_; }

    /// Every active, enabled canvas in draw order (see the top of this file), as of the last
    /// RefreshAll().
    static const std::vector<Canvas*>& InDrawOrder();
    /// Refresh() on every enabled canvas, then sorts them into draw order. The event system and the
    /// UI renderer call it once each per frame.
    static void RefreshAll();

    ~Canvas() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitToScreen();
    void Collect(const Transform& t);
    /// A hash of the subtree's entities, components, their order and activity: the draw order only
    /// needs rebuilding when it changes (the rebuild's type tests are the expensive part).
    static uint64_t Signature(const Transform& t, uint64_t h);

    std::vector<Ref<Graphic>> drawOrder_;
    uint64_t signature_ = 0;
    bool signatureValid_ = false;
};

}  // namespace lh
