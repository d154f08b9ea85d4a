#pragma once
// IVideoFollowFinger: an on-screen finger that follows the real pointer, for recording
// demonstrations of play. Put it on a screen-space overlay canvas: its world position is the
// pointer's screen position in pixels. With `showOnlyOnPress` it is hidden (scale 0) except
// while pressed; `toggleShowOnlyOnPressKeyCode` flips that during a recording.
#include "engine/input/Key.h"
#include "framework/core/Base.h"

namespace lh {

class IVideoFollowFinger : public Base {
public:
    bool showOnlyOnPress = false;
    Key toggleShowOnlyOnPressKeyCode = Key::None;

    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void AnimatePress() = 0;
    virtual void AnimateUnpress() = 0;

protected:
    IVideoFollowFinger() = default;
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace lh
