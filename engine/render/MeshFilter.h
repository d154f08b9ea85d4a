#pragma once
// Holds the mesh a MeshRenderer on the same entity draws. The mesh is either shared (an asset or a
// built-in primitive, not owned) or the filter's own (made in code and rebuilt at will, owned).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/scene/Component.h"

namespace lh {

class MeshFilter : public Component {
public:
    /// The mesh drawn: the own mesh if there is one, else the shared mesh; nullptr for none.
    Mesh* GetMesh() const;
    /// The shared mesh (not owned; empty once it is destroyed).
    Mesh* SharedMesh() const { return sharedMesh_.Get(); }
    /// Draws `mesh` (not owned) and drops the own mesh.
    void SetSharedMesh(Mesh* mesh);
    /// Draws one of the built-in shapes (shared); None draws nothing.
    void SetPrimitive(PrimitiveType type) { SetSharedMesh(PrimitiveMesh::Shared(type)); }
    /// The filter's own mesh, made on first call as a copy of the shared mesh (or empty when there
    /// is none); code that rebuilds geometry every frame edits it in place.
    Mesh& OwnMesh();
    /// Takes `mesh` as the own mesh (nullptr drops it, so the shared mesh shows again).
    void SetOwnMesh(std::unique_ptr<Mesh> mesh);
    bool HasOwnMesh() const { return ownMesh_ != nullptr; }

private:
    friend void RegisterRenderContent(TypeRegistry& registry);
    Ref<Mesh> sharedMesh_;
    std::unique_ptr<Mesh> ownMesh_;
};

}  // namespace lh
