#pragma once
// ResultScreen: what the success and lose screens share (each is one, differing only in the
// outcome that shows it and the button handler). When it starts showing, the dimming
// layer is clear, the panel is folded to nothing and the reward line reads "+<coins earned on
// this level>"; when showing ends, the dimming fades in while the panel unfolds after it.
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/ui/CanvasElement.h"
#include "framework/ui/IBaseLayoutGroup.h"

namespace lh {

class ResultScreen : public CanvasElement {
public:
    Ref<Base> background;
    Ref<Base> holder;
    Ref<IBaseLayoutGroup> infoLayoutGroup;
    Ref<Text> rewardText;

    void UpdateInfo();
    void ShowBackground();
    void ShowHolder();
    void ResetBackground();
    void ResetHolder();

    void Subscribe() override;
    void Unsubscribe() override;

protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
};

}  // namespace lh
