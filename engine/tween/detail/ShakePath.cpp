/*
 * Computes a shake offset from its fields alone: OffsetAt finds the segment that holds the
 * progress and blends the two Waypoint results that bound it, and Waypoint draws its directions
 * from hashes of the seed. Nothing is kept between calls, so equal fields and progress give equal
 * offsets.
 */
#include "engine/tween/detail/ShakePath.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"

namespace lh::detail {

namespace {

// splitmix64: a well-mixed 64-bit value from (seed, index, stream).
uint64_t Mix(uint32_t seed, int index, int stream) {
    uint64_t z = (static_cast<uint64_t>(seed) << 32) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(index)) << 3) ^ static_cast<uint64_t>(stream);
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float Unit01(uint32_t seed, int index, int stream) {
    // 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up to 1.
    return static_cast<float>(Mix(seed, index, stream) >> 40) / static_cast<float>(1u << 24);
}

Vector3 RandomDirection(uint32_t seed, int index, int stream) {
    // A uniform height and a uniform angle spread directions evenly over the sphere; the angle
    // uses stream + 1.
    float z = 2.0f * Unit01(seed, index, stream) - 1.0f;
    float phi = 2.0f * Mathf::PI * Unit01(seed, index, stream + 1);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

Vector3 ShakePath::Waypoint(int i) const {
    if (i <= 0 || i >= swings) return Vector3::Zero();
    // The base direction lies in the axes that have a strength, so that a flat shake
    // (strength z = 0) swings at full size in its plane.
    Vector3 base = RandomDirection(seed, 0, 0);
    for (int a = 0; a < 3; ++a)
        if (strength[a] == 0.0f) base[a] = 0.0f;
    // If masking leaves almost nothing, the strength serves as direction; zero strength returns
    // before Normalized.
    if (base.SqrMagnitude() < 1e-8f) base = strength;
    if (base.SqrMagnitude() < 1e-12f) return Vector3::Zero();
    base = base.Normalized();
    Vector3 dir = (i % 2 == 1) ? base : -base;
    if (randomness > 0.0f) {
        float angle = Mathf::Clamp(randomness, 0.0f, 180.0f) * (2.0f * Unit01(seed, i, 10) - 1.0f);
        Vector3 axis = Vector3::Cross(dir, RandomDirection(seed, i, 20));
        if (axis.SqrMagnitude() > 1e-8f) dir = Quaternion::AngleAxis(angle, axis.Normalized()) * dir;
    }
    // With 10 swings, waypoint 4 keeps 0.6 of the strength.
    float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
    return Vector3::Scale(dir, strength) * amplitude;
}

Vector3 ShakePath::OffsetAt(float t) const {
    t = Mathf::Clamp01(t);
    int n = swings < 2 ? 2 : swings;
    float x = t * static_cast<float>(n);
    int i = static_cast<int>(std::floor(x));
    // Progress 1 lands here; with 4 swings, 0.625 gives x = 2.5, halfway from waypoint 2 to 3.
    if (i >= n) return Vector3::Zero();
    float f = x - static_cast<float>(i);
    return Vector3::LerpUnclamped(Waypoint(i), Waypoint(i + 1), f);
}

}  // namespace lh::detail
