#pragma once
// SmartInput: an on-screen input control. It receives the UI event system's pointer-down, drag
// and pointer-up notifications on its own rectangle and, every frame, copies its state into
// InputManager's four values (pointer down, dragging, horizontal, vertical, in that order).
// FixedJoystick, FollowJoystick and Touchpad are the kinds. The control needs a graphic that
// catches input (an Image, possibly transparent) on its entity or a child.
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace lh {

class SmartInput : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IDragHandler {
public:
    /// Writes IsPointerDown(), IsDraging(), GetHorizontal(), GetVertical() into InputManager.
    virtual void UpdateInputManagerFields();
    virtual bool IsPointerDown() = 0;
    /// Returns the drag flag and clears it: true only once per batch of drag notifications.
    virtual bool IsDraging() = 0;
    virtual float GetHorizontal() = 0;
    virtual float GetVertical() = 0;

protected:
    void OnFrame() override { UpdateInputManagerFields(); }
};

}  // namespace lh
