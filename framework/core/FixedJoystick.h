#pragma once
// A joystick whose base stays where the finger went down; the stick follows the finger up to
// `maxValueInRect` (in the control rectangle's local units) from the base. Horizontal and
// vertical are the stick's offset over that radius, each in [−1, 1].
#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"
#include "framework/core/SmartInput.h"

namespace lh {

class Base;
class RectTransform;

class FixedJoystick : public SmartInput {
public:
    /// Full deflection, local units of the control's rectangle; must be positive.
    float maxValueInRect = 100.0f;
    /// Show base and stick only while touched.
    bool showVisualWhenTouch = true;
    Ref<Base> joystickBase;
    Ref<Base> joystickStick;

    bool isPointerDown = false;
    bool isDraging = false;
    /// Screen pixels, bottom-left origin.
    Vector2 startPositionPixels;
    Vector2 currentPositionPixels;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    bool IsPointerDown() override { return isPointerDown; }
    bool IsDraging() override;
    float GetHorizontal() override;
    float GetVertical() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PointerUp();
    void UpdateVisual();
    void ShowVisual();
    void HideVisual();
    Vector2 LocalPoint(Vector2 screen) const;

    Ref<RectTransform> rectTransform_;
};

}  // namespace lh
