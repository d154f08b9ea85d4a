#pragma once
// CrusherModelChanger: shows the crusher model that belongs to the crusher upgrade.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Ref.h"
#include "game/economy/ICrusherUpgradeEntity.h"

namespace lh {

class CrusherModelChanger : public ICrusherUpgradeEntity {
public:
    Ref<MeshFilter> meshFilter;
    /// Model per crusher value (meshes of the resource store).
    std::vector<Ref<Mesh>> meshes;

    void UpdateAction() override;
};

}  // namespace lh
