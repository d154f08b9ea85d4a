#pragma once
// Triangle geometry in CPU memory: positions, optional per-vertex normals, texture coordinates and
// colours, a triangle index list, bounds and blend shapes. The render backend uploads it again
// whenever Version() changes.
//
// Winding: a triangle's front face is the side from which its corners run clockwise; with the
// engine's left-handed axes (x right, y up, z forward) that is the side Cross(b - a, c - a) points
// to. Meshes rebuilt every frame (Clear, then Set*) reuse their storage and allocate nothing once
// they have reached their largest size.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace lh {

class Mesh : public Asset {
public:
    explicit Mesh(std::string name = "Mesh");
    /// A deep copy of `source` under `name`.
    Mesh(const Mesh& source, std::string name);

    /// Empties every array and the blend shapes; storage is kept for the next fill.
    void Clear();

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector2>& Uvs() const { return uvs_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

    /// Replaces the positions and recomputes the bounds. When the count changes, normals, texture
    /// coordinates, colours and blend shapes of the old count are dropped, and so are the triangles
    /// if any index no longer fits (that logs an error).
    void SetVertices(std::span<const Vector3> vertices);
    /// Per-vertex attributes: empty, or exactly one per vertex. Another length logs an error naming
    /// the mesh and the lengths, and leaves the attribute unchanged (returns false).
    bool SetNormals(std::span<const Vector3> normals);
    bool SetUvs(std::span<const Vector2> uvs);
    bool SetColors(std::span<const Color> colors);
    /// Three indices per triangle, each below VertexCount(). A length that is not a multiple of 3 or
    /// an index out of range logs an error naming the mesh and the offending position, and leaves
    /// the triangles unchanged (returns false).
    bool SetTriangles(std::span<const uint32_t> indices);

    /// Smooth normals: each vertex gets the area-weighted sum of the front-face normals of the
    /// triangles that use it, normalised. Vertices used by no triangle get (0, 0, 0).
    void RecalculateNormals();
    /// Bounds of the vertices (zero size at the origin for an empty mesh). Set* keeps them current.
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }

    // --- blend shapes (one frame each): per-vertex offsets mixed in by weight ---

    /// Adds a shape; both arrays must have VertexCount() entries (normals may be empty). Another
    /// length, an empty or duplicate name logs an error and adds nothing (returns false).
    bool AddBlendShape(std::string name, std::span<const Vector3> deltaVertices,
                       std::span<const Vector3> deltaNormals = {});
    int BlendShapeCount() const { return static_cast<int>(shapes_.size()); }
    /// The index of a shape by name, or -1.
    int BlendShapeIndex(std::string_view name) const;
    /// Name and offsets of shape `index`; an index out of range is a misuse (asserts).
    const std::string& BlendShapeName(int index) const;
    const std::vector<Vector3>& BlendShapeDeltaVertices(int index) const;
    const std::vector<Vector3>& BlendShapeDeltaNormals(int index) const;

    /// Bumped on every change.
    uint64_t Version() const { return version_; }

    /// "" when every attribute agrees with the vertex count and every index is in range, else the
    /// first fault found.
    std::string Validate() const;

private:
    struct BlendShape {
        std::string name;
        std::vector<Vector3> deltaVertices;
        std::vector<Vector3> deltaNormals;
    };
    template <class T>
    bool SetAttribute(std::vector<T>& target, std::span<const T> values, const char* what);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    std::vector<BlendShape> shapes_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace lh
