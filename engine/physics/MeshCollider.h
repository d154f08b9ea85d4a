#pragma once
// A triangle-mesh collider for static level geometry. It uses `mesh`, or when none is set the
// mesh of the MeshFilter on the same entity. The triangles are copied when the collider enters
// the physics world; after editing the mesh, call SetMesh again. Mesh colliders never move with
// a rigid body: they are static (a transform change teleports them) and collide two-sided.
#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"

namespace lh {

class Mesh;

class MeshCollider : public Collider {
public:
    Mesh* GetMesh() const { return mesh_.Get(); }
    void SetMesh(Mesh* mesh);

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;
    bool RefitShape(btCollisionShape& shape, const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    bool CanMoveWithBody() const override { return false; }

private:
    const Mesh* SourceMesh() const;
    Ref<Mesh> mesh_;
};

}  // namespace lh
