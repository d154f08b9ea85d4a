#pragma once
// What a pointer notification carries. Positions are screen pixels with the origin at the
// bottom-left, y up. Pointers are valid during the notification only.
#include "engine/core/Vector2.h"

namespace lh {

class Camera;
class Graphic;

struct PointerEventData {
    /// The finger (0 is also the mouse's primary button).
    int pointerId = 0;
    /// Where the pointer is now.
    Vector2 position;
    /// Drag notifications: the movement since the previous drag notification of this press (since
    /// the press for the first one), so the deltas of one press add up to its path. Zero for the
    /// other notifications.
    Vector2 delta;
    /// Where the pointer went down.
    Vector2 pressPosition;
    /// The graphic that was hit when the pointer went down.
    Graphic* pressGraphic = nullptr;
    /// The graphic under the pointer now (nullptr over nothing).
    Graphic* currentGraphic = nullptr;
    /// The camera of the pressed graphic's canvas: nullptr for screen space (convert positions with
    /// RectTransformUtility and this camera).
    const Camera* eventCamera = nullptr;
    /// A drag has begun for this press.
    bool dragging = false;
};

}  // namespace lh
