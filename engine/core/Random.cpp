/*
 * Turns a 64-bit seed into a repeatable stream of numbers and shapes it into ranges and points.
 * Each draw steps the shared state, so adding or removing a call shifts all later results from
 * that generator.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/ContextPart.h"

namespace lh {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The low bit makes the increment odd, which the full 2^64 period needs.
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // Masking turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 reach both ends exactly.
    float t = static_cast<float>(NextUInt() >> 8) / 16777215.0f;
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // 64-bit arithmetic holds spans wider than int. For Range(0, 6), a draw of 2^31 gives 3.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift keeps the bias below 2^-32 for any span that fits an int.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

Vector2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the squared radius, so the root keeps density even.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Random& Random::Global() { return ContextPart<Random>::Get(); }

}  // namespace lh
