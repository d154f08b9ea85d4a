#pragma once
// A joystick whose base follows the finger: once the finger is more than `maxValueInPixels`
// (screen pixels) from the base, the base is dragged along so that it stays exactly that far.
// Horizontal and vertical are the finger's offset from the base over that radius, in [−1, 1].
#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"
#include "framework/core/SmartInput.h"

namespace lh {

class Base;
class RectTransform;

class FollowJoystick : public SmartInput {
public:
    /// Full deflection, screen pixels; must be positive.
    float maxValueInPixels = 100.0f;
    bool showVisualWhenTouch = true;
    Ref<Base> joystickBase;
    Ref<Base> joystickStick;

    bool isPointerDown = false;
    bool isDraging = false;
    Vector2 startPositionPixels;
    Vector2 currentPositionPixels;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    bool IsPointerDown() override { return isPointerDown; }
    bool IsDraging() override;
    float GetHorizontal() override;
    float GetVertical() override;

    /// The local point of the control's rectangle under a screen point.
    virtual Vector2 GetRectPosition(Vector2 screenPixels);
    virtual void HideVisual();
    virtual void ShowVisual();
    virtual void UpdateVisual();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PointerUp();
    Ref<RectTransform> rectTransform_;
};

}  // namespace lh
