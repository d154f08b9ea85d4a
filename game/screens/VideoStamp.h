#pragma once
// VideoStamp: an overlay that pops up at the end of a level: its dimming layer fades back to
// the alpha it was authored with while the stamp graphic scales up with a little overshoot.
// Hidden at every reset; the subclasses name the outcome that shows them.
#include "engine/scene/Ref.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class VideoStamp : public CanvasElement {
public:
    Ref<Base> background;
    Ref<Base> stamp;

    void Subscribe() override;
    void Unsubscribe() override;

protected:
    void OnCreate() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;

private:
    float backgroundFade = 1;
};

class VideoSuccess : public VideoStamp {
public:
    void Subscribe() override;
    void Unsubscribe() override;
};

class VideoLose : public VideoStamp {
public:
    void Subscribe() override;
    void Unsubscribe() override;
};

}  // namespace lh
