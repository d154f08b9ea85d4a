#pragma once
// Builds the tube a rope is drawn as: a smooth spline through the rope's rendered particle
// positions, swept with a ring of `sides` vertices, closed by flat caps at both ends.
//
// The spline is a Catmull-Rom curve through every point (the curve passes through each particle),
// sampled `samplesPerSpan` times per span. Rings are oriented by parallel transport along the
// curve, so the tube does not twist where the rope bends. Normals point outwards, texture u runs
// round the tube (0..1) and v along it (world units of length divided by the tube's circumference,
// so a texture keeps its aspect).
//
// A builder keeps its scratch storage: rebuilding a mesh each frame with the same number of
// points allocates nothing once the first build has sized everything.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace lh {

class Mesh;

struct RopeTubeSettings {
    /// Tube radius, world units (the hand: about 0.1 to 0.3).
    float radius = 0.15f;
    /// Vertices round each ring, 3..64 (8 to 12 looks round at game distances).
    int sides = 10;
    /// Rings per span between two points, 1..16 (1 draws straight segments).
    int samplesPerSpan = 3;
    /// Close the ends with flat discs.
    bool caps = true;
};

class RopeTubeMesh {
public:
    /// Rings of the last build (0 when it had fewer than two distinct points).
    int RingCount() const { return rings_; }

    /// Fills `mesh` with the tube through `points`. Points closer than 1e-5 to the previous one are
    /// skipped. With fewer than two distinct points the mesh is emptied. Settings out of range are
    /// clamped to the ranges above (a radius at or below 0 becomes 0.001).
    void Build(std::span<const Vector3> points, const RopeTubeSettings& settings, Mesh& mesh);

private:
    std::vector<Vector3> points_;   // distinct input points
    std::vector<Vector3> centres_;  // spline samples
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
    int rings_ = 0;
};

}  // namespace lh
