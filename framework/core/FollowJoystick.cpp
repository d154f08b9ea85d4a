/*
 * Keeps the stick within reach of the finger by dragging the base along behind it. Pointer
 * callbacks update two screen-pixel positions, and the axes are computed straight from these, so
 * input works even without base or stick elements. Conversion to local units serves only the
 * drawing.
 */
#include "framework/core/FollowJoystick.h"

#include "engine/core/Mathf.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/Base.h"

namespace lh {

void FollowJoystick::OnCreate() { rectTransform_ = GetEntity().GetRectTransform(); }

void FollowJoystick::OnEnable() {
    if (showVisualWhenTouch) HideVisual();
}

void FollowJoystick::OnDisable() {
    PointerUp();
    UpdateInputManagerFields();
}

void FollowJoystick::OnPointerDown(const PointerEventData& data) {
    isPointerDown = true;
    startPositionPixels = data.position;
    currentPositionPixels = data.position;
    UpdateVisual();
    if (showVisualWhenTouch) ShowVisual();
}

void FollowJoystick::OnDrag(const PointerEventData& data) {
    isDraging = true;
    currentPositionPixels = data.position;
    const Vector2 back = startPositionPixels - currentPositionPixels;
    const float distance = back.Magnitude();
    // Pulls the start toward the finger until it is exactly the limit away. With a limit of 100,
    // start (0, 0) and finger (300, 400), the distance is 500, the scale 0.2, and the start moves
    // to (240, 320).
    if (distance > maxValueInPixels)
        startPositionPixels = currentPositionPixels + back * (maxValueInPixels / distance);
    UpdateVisual();
}

void FollowJoystick::OnPointerUp(const PointerEventData&) { PointerUp(); }

void FollowJoystick::PointerUp() {
    isPointerDown = false;
    // Zeroes both axes. The start keeps the place it was dragged to, not the first touch point.
    currentPositionPixels = startPositionPixels;
    UpdateVisual();
    if (showVisualWhenTouch) HideVisual();
}

bool FollowJoystick::IsDraging() {
    // Clears on read, so one or more drags since the last call are reported once.
    const bool was = isDraging;
    isDraging = false;
    return was;
}

float FollowJoystick::GetHorizontal() {
    // The drag step already bounds the offset; the clamp catches rounding that would push the
    // ratio slightly past 1.
    return Mathf::Clamp((currentPositionPixels.x - startPositionPixels.x) / maxValueInPixels, -1.0f, 1.0f);
}

float FollowJoystick::GetVertical() {
    return Mathf::Clamp((currentPositionPixels.y - startPositionPixels.y) / maxValueInPixels, -1.0f, 1.0f);
}

Vector2 FollowJoystick::GetRectPosition(Vector2 screenPixels) {
    Vector2 local;
    if (const RectTransform* rect = rectTransform_.Get())
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPixels, nullptr, local);
    return local;
}

void FollowJoystick::HideVisual() {
    if (Base* b = joystickBase.Get()) b->Deactivate();
    if (Base* s = joystickStick.Get()) s->Deactivate();
}

void FollowJoystick::ShowVisual() {
    if (Base* b = joystickBase.Get()) b->Activate();
    if (Base* s = joystickStick.Get()) s->Activate();
}

void FollowJoystick::UpdateVisual() {
    if (Base* b = joystickBase.Get()) b->SetAnchoredPosition(GetRectPosition(startPositionPixels));
    if (Base* s = joystickStick.Get()) s->SetAnchoredPosition(GetRectPosition(currentPositionPixels));
}

}  // namespace lh
