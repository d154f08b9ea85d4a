/*
 * Swaps the filter's shared mesh for the table entry that CrusherIndex picks; a negative index
 * keeps the current mesh.
 */
#include "game/economy/CrusherModelChanger.h"

#include "engine/core/Log.h"

namespace lh {

void CrusherModelChanger::UpdateAction() {
    MeshFilter* filter = meshFilter.Get();
    if (filter == nullptr) {
        Log::Error("CrusherModelChanger \"" + Name() + "\" has no meshFilter", this);
        return;
    }
    const int index = CrusherIndex(meshes.size());
    if (index < 0) return;
    filter->SetSharedMesh(meshes[static_cast<size_t>(index)].Get());
}

}  // namespace lh
