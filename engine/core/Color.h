/*
 * Holds a colour as four floats and does its arithmetic channel by channel, alpha included. The
 * operators don't clamp, so sums and scaled colours can leave [0, 1]. Blending is built from those
 * same operators, with Lerp limiting t before it hands over to LerpUnclamped.
 */
#pragma once
#include <cstdint>

#include "engine/core/Mathf.h"
#include "engine/core/Vector4.h"

namespace lh {

/// A linear RGBA colour with components nominally in [0, 1].
struct Color {
    // Alpha starts at 1, so a default Color is opaque black, not the transparent black of Clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// From 8-bit channels, for example FromBytes(255, 128, 0).
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // A plain scaling with no gamma step: 255 becomes exactly 1 and 128 about 0.502.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // An index other than 0, 1 or 2 lands on alpha, with no range check.
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Exact float comparison; use Approximately for computed colours.
    constexpr bool operator==(const Color&) const = default;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // A t outside [0, 1] extrapolates: 0.2 to 0.6 at t = 1.5 gives 0.8.
    static Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
    // The tolerance holds for each channel on its own, and a NaN channel makes the result false.
    static bool Approximately(const Color& x, const Color& y, float tolerance = 1e-4f) {
        return std::fabs(x.r - y.r) <= tolerance && std::fabs(x.g - y.g) <= tolerance &&
               std::fabs(x.b - y.b) <= tolerance && std::fabs(x.a - y.a) <= tolerance;
    }
};

}  // namespace lh
