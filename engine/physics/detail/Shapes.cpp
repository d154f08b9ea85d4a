#include "engine/physics/detail/Shapes.h"

#include <algorithm>

namespace lh::detail {

void RefitBox(btBoxShape& box, const btVector3& halfExtents) {
    btVector3 h(std::max(halfExtents.x(), kMinShapeExtent), std::max(halfExtents.y(), kMinShapeExtent),
                std::max(halfExtents.z(), kMinShapeExtent));
    // Bullet's usual 0.04, but never more than a tenth of the thinnest side: the margin is
    // carved out of the box, and a thin box would otherwise turn inside out.
    btScalar margin = std::min<btScalar>(0.04f, 0.1f * std::min({h.x(), h.y(), h.z()}));
    box.setMargin(margin);
    box.setImplicitShapeDimensions(h - btVector3(margin, margin, margin));
}

RefitCapsule::RefitCapsule(int axis, btScalar radius, btScalar halfHeight) : btCapsuleShape() {
    m_upAxis = axis;
    Refit(radius, halfHeight);
}

void RefitCapsule::Refit(btScalar radius, btScalar halfHeight) {
    radius = std::max(radius, kMinShapeExtent);
    halfHeight = std::max(halfHeight, btScalar(0));
    btVector3 dims(radius, radius, radius);
    dims[m_upAxis] = halfHeight;
    m_implicitShapeDimensions = dims;
    m_collisionMargin = radius;
}

namespace {
struct MeshArrays {
    std::vector<float> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    MeshArrays(std::vector<float> v, std::vector<int> i) : vertices(std::move(v)), indices(std::move(i)) {
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(indices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(vertices.size() / 3);
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        mesh.m_vertexStride = 3 * sizeof(float);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
};
}  // namespace

// The arrays are a base so that they exist before the mesh shape builds its tree over them.
class OwnedMeshShape : private MeshArrays, public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(std::vector<float> v, std::vector<int> i)
        : MeshArrays(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};

std::unique_ptr<btCollisionShape> MakeMeshShape(std::vector<float> vertices, std::vector<int> indices) {
    if (indices.size() < 3 || vertices.size() < 9) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(vertices), std::move(indices));
}

}  // namespace lh::detail
