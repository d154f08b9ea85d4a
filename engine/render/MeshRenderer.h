#pragma once
// Draws the mesh of the MeshFilter on the same entity with its material.
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace lh {

class MeshRenderer : public Renderer {
public:
    /// The mesh filter's mesh, or nullptr when the entity has no filter or the filter no mesh.
    Mesh* GetMesh() const;
    /// The mesh bounds carried through the entity's transform; a zero box at the entity's position
    /// when there is no mesh.
    Bounds WorldBounds() const override;
};

}  // namespace lh
