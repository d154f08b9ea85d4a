#pragma once
// CrusherBoxColliderSizeChanger: widens the crusher's box collider with the crusher upgrade.
// The box grows along +x from the tip's side (its centre moves to half the width), keeping
// its height and depth.
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Ref.h"
#include "game/economy/ICrusherUpgradeEntity.h"

namespace lh {

class CrusherBoxColliderSizeChanger : public ICrusherUpgradeEntity {
public:
    Ref<BoxCollider> boxCollider;
    /// Box width per crusher value, local units.
    std::vector<float> widthes;

    void UpdateAction() override;
};

}  // namespace lh
