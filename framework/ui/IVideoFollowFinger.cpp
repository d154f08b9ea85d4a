/*
 * Moves the finger to the pointer each frame and turns button changes into scale changes and the
 * subclass's animations; in one frame a press takes precedence over a release, and both over the
 * toggle key.
 */
#include "framework/ui/IVideoFollowFinger.h"

#include "engine/input/Input.h"

namespace lh {

void IVideoFollowFinger::OnCreate() {
    Base::OnCreate();
    SetScale(showOnlyOnPress ? 0.0f : 1.0f);
}

void IVideoFollowFinger::OnFrame() {
    const Vector2 pointer = Input::PointerPosition();
    SetPosition({pointer.x, pointer.y, GetPositionZ()});
    if (Input::GetPointerButtonDown())
        OnPointerDown();
    else if (Input::GetPointerButtonUp())
        OnPointerUp();
    else if (Input::GetKeyDown(toggleShowOnlyOnPressKeyCode))
        showOnlyOnPress = !showOnlyOnPress;
}

void IVideoFollowFinger::OnPointerDown() {
    // Full scale comes first, so that a finger hidden at scale 0 can be seen being pressed.
    SetScale(1.0f);
    AnimatePress();
}

void IVideoFollowFinger::OnPointerUp() {
    SetScale(showOnlyOnPress ? 0.0f : 1.0f);
    AnimateUnpress();
}

}  // namespace lh
