/*
 * Chooses between two meshes: the owned one hides the shared one while it exists, and
 * SetSharedMesh drops it so that the newly given mesh shows.
 */
#include "engine/render/MeshFilter.h"

namespace lh {

Mesh* MeshFilter::GetMesh() const { return ownMesh_ ? ownMesh_.get() : sharedMesh_.Get(); }

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    ownMesh_.reset();
}

Mesh& MeshFilter::OwnMesh() {
    if (!ownMesh_) {
        // Editing a copy leaves the shared mesh unchanged for its other users.
        if (Mesh* shared = sharedMesh_.Get())
            ownMesh_ = std::make_unique<Mesh>(*shared, shared->Name() + " (Instance)");
        else
            ownMesh_ = std::make_unique<Mesh>(GetEntity().Name() + " Mesh");
    }
    return *ownMesh_;
}

void MeshFilter::SetOwnMesh(std::unique_ptr<Mesh> mesh) { ownMesh_ = std::move(mesh); }

}  // namespace lh
