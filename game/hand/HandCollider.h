#pragma once
// HandCollider: lays one pooled box (HandColliderPart) along every segment between two
// consecutive points of the hand, so that the rigid-body physics sees the hand's body. The number
// of parts follows the hand's point count (one fewer); only the difference is taken from or
// returned to the pool.
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/core/Base.h"
#include "game/hand/Hand.h"
#include "game/hand/HandColliderPart.h"

namespace lh {

class HandCollider : public Base {
public:
    Ref<Hand> hand;
    /// Part i spans points i and i + 1.
    std::vector<HandColliderPart*> parts;

    void OnHandPointsCountChanged();
    void ResizePartsArray(int count);
    void UpdatePartsPositions();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace lh
