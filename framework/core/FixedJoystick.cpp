/*
 * Turns pointer events into a stick position and reads the axes back from it. The pointer
 * callbacks store screen pixels, then UpdateVisual converts them to the control's local units,
 * limits the offset and places base and stick. The axis getters measure the distance between those
 * two placed elements, so the visuals are the state the input comes from.
 */
#include "framework/core/FixedJoystick.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/Base.h"

namespace lh {

void FixedJoystick::OnCreate() { rectTransform_ = GetEntity().GetRectTransform(); }

void FixedJoystick::OnEnable() {
    if (showVisualWhenTouch) HideVisual();
}

void FixedJoystick::OnDisable() {
    // Has to come first: it puts the stick back on the base, so both axes already read zero at the
    // update below.
    PointerUp();
    // The manager must not keep steering with a control that is gone.
    UpdateInputManagerFields();
}

void FixedJoystick::OnPointerDown(const PointerEventData& data) {
    isPointerDown = true;
    startPositionPixels = data.position;
    currentPositionPixels = data.position;
    UpdateVisual();
    if (showVisualWhenTouch) ShowVisual();
}

void FixedJoystick::OnDrag(const PointerEventData& data) {
    isDraging = true;
    currentPositionPixels = data.position;
    UpdateVisual();
}

void FixedJoystick::OnPointerUp(const PointerEventData&) { PointerUp(); }

void FixedJoystick::PointerUp() {
    isPointerDown = false;
    currentPositionPixels = startPositionPixels;
    UpdateVisual();
    if (showVisualWhenTouch) HideVisual();
}

bool FixedJoystick::IsDraging() {
    // Reading consumes the flag, so it stays false until another drag event arrives.
    const bool was = isDraging;
    isDraging = false;
    return was;
}

Vector2 FixedJoystick::LocalPoint(Vector2 screen) const {
    Vector2 local;
    if (const RectTransform* rect = rectTransform_.Get())
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr, local);
    return local;
}

void FixedJoystick::UpdateVisual() {
    const Vector2 start = LocalPoint(startPositionPixels);
    Vector2 current = LocalPoint(currentPositionPixels);
    const Vector2 offset = current - start;
    // Limits the length, not each axis, so the direction is kept. With a radius of 100, an offset
    // of (300, 400) has length 500 and becomes (60, 80), giving axes 0.6 and 0.8.
    if (offset.Magnitude() > maxValueInRect) current = start + offset.Normalized() * maxValueInRect;
    if (Base* b = joystickBase.Get()) b->SetAnchoredPosition(start);
    if (Base* s = joystickStick.Get()) s->SetAnchoredPosition(current);
}

void FixedJoystick::ShowVisual() {
    if (Base* b = joystickBase.Get()) b->Activate();
    if (Base* s = joystickStick.Get()) s->Activate();
}

void FixedJoystick::HideVisual() {
    if (Base* b = joystickBase.Get()) b->Deactivate();
    if (Base* s = joystickStick.Get()) s->Deactivate();
}

float FixedJoystick::GetHorizontal() {
    Base* b = joystickBase.Get();
    Base* s = joystickStick.Get();
    // Without both elements there is no offset to measure, so the axis stays neutral.
    if (!b || !s) return 0.0f;
    return (s->GetAnchoredPositionX() - b->GetAnchoredPositionX()) / maxValueInRect;
}

float FixedJoystick::GetVertical() {
    Base* b = joystickBase.Get();
    Base* s = joystickStick.Get();
    if (!b || !s) return 0.0f;
    return (s->GetAnchoredPositionY() - b->GetAnchoredPositionY()) / maxValueInRect;
}

}  // namespace lh
