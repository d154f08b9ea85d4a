/*
 * Runs the streak as a chain of sequences.
 */
#include "game/screens/Blick.h"

namespace lh {

void Blick::OnEnable() {
    Base::OnEnable();
    SetAnchoredPositionX(fromX);
    Sequence({Delay(startDelay), OnFinish([this] { Sweep(); })});
}

void Blick::Sweep() {
    SetAnchoredPositionX(fromX);
    // Each sweep starts the next from its finish callback, after the delay.
    Sequence({MoveAnchoredX(toX, time).SetEase(Ease::Linear), Delay(delay), OnFinish([this] { Sweep(); })});
}

}  // namespace lh
