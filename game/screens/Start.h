#pragma once
// Start: the screen that waits for the player, with the play and settings buttons. Shown when
// a level has been built, hidden when the game starts or while the settings pop-up is open.
#include "framework/ui/CanvasElement.h"

namespace lh {

class Start : public CanvasElement {
public:
    void Subscribe() override;
    void Unsubscribe() override;

    void Click_StartGame();
    void Click_ShowPopUpSettings();
};

}  // namespace lh
