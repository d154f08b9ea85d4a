#pragma once
// SettingsPopUp: the settings pop-up the start screen opens (Events.RequestSettingsPopUp); a
// reset hides it. It announces Events.SettingsPopUpShown when it starts showing and
// Events.SettingsPopUpHidden when it starts hiding (at once, not after the hide delay), so that
// the start screen and the coin counter step aside meanwhile.
#include "engine/scene/Ref.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class SettingsPopUp : public CanvasElement {
public:
    /// The dimming layer, and the panel.
    Ref<Base> background;
    Ref<Base> holder;
    /// The dimming layer's alpha as authored, read when created.
    float backgroundFade = 0;

    void Subscribe() override;
    void Unsubscribe() override;
    void Click_Close();

protected:
    void OnCreate() override;
    void OnStartShowing() override;
    void OnStartHiding() override;
};

}  // namespace lh
