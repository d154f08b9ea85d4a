#pragma once
// The built-in shapes, with normals and texture coordinates, centred on the origin:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1 (24 segments around, 16 rings)
//   Cylinder  diameter 1, height 2 along y, capped
//   Capsule   diameter 1, height 2 along y (hemispherical ends)
//   Plane     10 x 10 in the x-z plane, facing up (+y), 10 x 10 cells
//   Quad      1 x 1 in the x-y plane, facing -z (towards a camera that looks along +z)
#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace lh {

enum class PrimitiveType : uint8_t { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad };

class PrimitiveMesh {
public:
    /// A new mesh of that shape, owned by the caller. None gives an empty mesh.
    static std::unique_ptr<Mesh> Create(PrimitiveType type);
    /// One mesh per shape shared by the whole process (made on first use, never freed); do not
    /// modify it. Returns nullptr for None.
    static Mesh* Shared(PrimitiveType type);
    static std::string_view Name(PrimitiveType type);
};

}  // namespace lh
