#pragma once
// Lose: the result screen of a lost level; its replay button starts the reset into the same level.
#include "game/screens/ResultScreen.h"

namespace lh {

class Lose : public ResultScreen {
public:
    void Subscribe() override;
    void Unsubscribe() override;
    void Click_Replay();
};

}  // namespace lh
