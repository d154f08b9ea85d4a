/*
 * Moves the probe object with the hand's tip once per frame.
 */
#include "game/hand/HandProbeMount.h"

namespace lh {

void HandProbeMount::OnFrame() {
    const Hand* h = hand.Get();
    if (!h || h->GetHandPointsCount() < 2) return;
    SetPosition(h->GetHandEndPosition() + Vector3(0.0f, height, 0.0f));
    Vector3 heading = h->GetHandEndDirection();
    heading.y = 0.0f;
    // A vertical tip leaves almost no flat heading, so the last facing is kept.
    if (heading.SqrMagnitude() > 1e-10f) GetTransform().SetForward(heading);
}

}  // namespace lh
