#include "framework/core/Touchpad.h"

namespace lh {

void Touchpad::OnPointerDown(const PointerEventData&) {
    isPointerDown = true;
    currentDelta = {};
}

void Touchpad::OnDrag(const PointerEventData& data) {
    isDraging = true;
    currentDelta = data.delta;
}

void Touchpad::OnPointerUp(const PointerEventData&) {
    isPointerDown = false;
    currentDelta = {};
}

void Touchpad::OnDisable() {
    isPointerDown = false;
    currentDelta = {};
    UpdateInputManagerFields();
}

bool Touchpad::IsDraging() {
    const bool was = isDraging;
    isDraging = false;
    return was;
}

// A delta equal to the one read last time is taken for no new drag: it has been counted.
float Touchpad::GetHorizontal() {
    const float value = currentDelta.x == previousDelta.x ? 0.0f : currentDelta.x;
    previousDelta.x = currentDelta.x;
    return value * horizontalSensitivity;
}

float Touchpad::GetVertical() {
    const float value = currentDelta.y == previousDelta.y ? 0.0f : currentDelta.y;
    previousDelta.y = currentDelta.y;
    return value * verticalSensitivity;
}

}  // namespace lh
