#pragma once
// A touchpad: horizontal and vertical are the latest drag delta (screen pixels) times a
// sensitivity, counted in one read only; a read with no new drag delta gives 0.
#include "engine/core/Vector2.h"
#include "framework/core/SmartInput.h"

namespace lh {

class Touchpad : public SmartInput {
public:
    float horizontalSensitivity = 1.0f;
    float verticalSensitivity = 1.0f;

    bool isPointerDown = false;
    bool isDraging = false;
    Vector2 previousDelta;
    /// The latest drag delta, pixels.
    Vector2 currentDelta;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    bool IsPointerDown() override { return isPointerDown; }
    bool IsDraging() override;
    float GetHorizontal() override;
    float GetVertical() override;

protected:
    void OnDisable() override;
};

}  // namespace lh
