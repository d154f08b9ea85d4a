#pragma once
// TimeTab: the start screen's small tab with the level's time as a bar; shown from every reset
// on and never hidden here.
#include "engine/scene/Ref.h"
#include "framework/ui/CanvasElement.h"
#include "game/screens/TimeProgress.h"

namespace lh {

class TimeTab : public CanvasElement {
public:
    Ref<TimeProgress> timeProgress;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnAfterGenerationReset();
};

}  // namespace lh
