/*
 * Scatters a template's direct children with random yaws and offsets; deeper descendants move
 * along with their parents.
 */
#include "game/hand/Helper.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "framework/utils/Extensions.h"

namespace lh {

void Helper::RotateAllChildren() {
    for (Transform* child : GetTransform().Children()) {
        Vector3 e = child->EulerAngles();
        e.y = static_cast<float>(Random::Global().Range(0, 360));
        child->SetEulerAngles(e);
    }
}

// Offsets add to the current position, so repeated calls can carry a child beyond `deviation`;
// height is kept.
void Helper::RandomDeviation() {
    for (Transform* child : GetTransform().Children()) {
        const float r1 = Extensions::GetRandom(deviation);
        const float r2 = Extensions::GetRandom(deviation);
        child->SetPosition(child->Position() + Vector3(r1, 0.0f, r2));
    }
}

}  // namespace lh
