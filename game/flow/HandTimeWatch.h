#pragma once
// A watch texture on the hand that scrolls by half its width over an attempt, as time is used.
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"
#include "game/flow/TimeManager.h"

namespace lh {

class HandTimeWatch : public Base {
protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<TimeManager> timeManager;
};

}  // namespace lh
