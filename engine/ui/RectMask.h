#pragma once
// A rectangular mask: the graphics below this object (not its own) are drawn only inside its
// rectangle, and pointer hits outside it do not reach them. A light streak sweeping over a
// button stays on the button this way. The rectangle is the entity's rect transform, wherever it
// is turned or placed (screen-space and world-space canvases alike). Masks do not combine: a
// graphic is cut by the nearest enabled mask above it only.
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace lh {

class Camera;
class RectTransform;

class RectMask : public Component {
public:
    RectTransform* GetRectTransform() const;
    /// The nearest active, enabled mask above `entity` (its own entity excluded) within its canvas;
    /// nullptr when none cuts it.
    static RectMask* Above(const Entity& entity);
    /// Whether the screen point falls inside the rectangle as `eventCamera` sees it (nullptr for a
    /// screen-space canvas).
    bool Contains(Vector2 screenPoint, const Camera* eventCamera) const;

protected:
    void OnCreate() override;
};

}  // namespace lh
