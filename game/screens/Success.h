#pragma once
// Success: the result screen of a won level; its next button starts the reset into the next level.
#include "game/screens/ResultScreen.h"

namespace lh {

class Success : public ResultScreen {
public:
    void Subscribe() override;
    void Unsubscribe() override;
    void Click_Next();
};

}  // namespace lh
