#pragma once
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace lh {

/// A small, fast, seedable generator (PCG32). Same seed, same sequence, on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextUInt();
    /// Uniform in the closed range [min, max]; the arguments may come in either order.
    float Range(float min, float max);
    /// Uniform in the half-open range [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Uniform in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

    /// The generator of the current engine context, which the game uses; the engine seeds it from
    /// the command line.
    static Random& Global();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace lh
