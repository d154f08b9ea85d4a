/*
 * Turns linear progress t into eased progress. Evaluate settles both ends first, so the formulas
 * see only values strictly between 0 and 1, then picks one by ease. In curves start slowly, Out
 * curves mirror them, and InOut curves join two half-size copies at t = 0.5. Back and Elastic
 * curves leave the 0..1 range on the way, so callers must accept results below 0 or above 1.
 */
#pragma once
// The easing formulas, inline so that the tween engine's per-frame path can fold them in.
// Easing::Evaluate (Ease.h) is the public entry point; see there for the contract.
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/tween/Ease.h"

namespace lh::detail::curves {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves (about 10 %)
// An InOut curve halves its height, which would halve the overshoot too. The larger factor, about
// 2.595, overshoots by about 20 %, and halving brings that back to 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// Applied to 10 t, this makes one oscillation last 0.3 of the progress; the InOut constant,
// applied to 20 t, makes it 0.225.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticPeriodInOut = 2.0f * kPi / 4.5f;

/// sin(x) for |x| <= pi/2: the Taylor series to x^11, off by less than 1e-7 there. Sine
/// eases run hundreds of times a frame; this is several times cheaper than the libm call.
/// Evaluated in pairs (Estrin's scheme) to keep the chain of dependent operations short.
inline float SinQuarter(float x) {
    float z = x * x;
    float z2 = z * z;
    float z4 = z2 * z2;
    float a = 1.0f + z * (-1.0f / 6.0f);
    float b = 1.0f / 120.0f + z * (-1.0f / 5040.0f);
    float c = 1.0f / 362880.0f + z * (-1.0f / 39916800.0f);
    // Expands to x - x^3/6 + x^5/120 - ..., each pair covering two neighbouring terms.
    return x * (a + z2 * b + z4 * c);
}

inline float Pow2(float x) { return x * x; }
inline float Pow3(float x) { return x * x * x; }
inline float Pow4(float x) { return Pow2(x * x); }
inline float Pow5(float x) { return Pow4(x) * x; }

// Four parabolas of the same steepness. As n equals d * d, the first reaches 1 at t = 1/d, and
// each later one dips to its added constant and returns to 1. For t = 0.5 the second applies: t
// becomes about -0.0455, giving 0.0156 + 0.75 = 0.7656.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// Easing::Evaluate, inline for the engine's per-frame path.
inline float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // Makes the end exact, as the test above does for the start: InExpo's formula would give about
    // 0.001 at 0, and OutExpo's about 0.999 at 1. It also keeps the square roots below from
    // negative arguments.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        // The configured default ease is not looked up here; an Unset that gets this far is
        // linear.
        case Ease::Unset:
        case Ease::Linear:
            return t;
        // cos(a) = sin(pi/2 - a) keeps every argument within [-pi/2, pi/2].
        case Ease::InSine:
            return 1.0f - SinQuarter((1.0f - t) * kPi * 0.5f);
        case Ease::OutSine:
            return SinQuarter(t * kPi * 0.5f);
        case Ease::InOutSine:
            return (1.0f - SinQuarter(kPi * (0.5f - t))) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The second half is the first turned about (0.5, 0.5): 0.25 gives 0.125 and 0.75
            // gives 0.875. In the higher powers the factors 4, 8 and 16 likewise make the first
            // half end at 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - Pow2(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - Pow3(1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - Pow3(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - Pow4(1.0f - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * Pow4(t) : 1.0f - Pow4(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - Pow5(1.0f - t);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * Pow5(t) : 1.0f - Pow5(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - Pow2(-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InBack:
            // Dips to about -0.1 near t = 0.42 before rising to 1.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f
                       ? (Pow2(2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) * 0.5f
                       : (Pow2(2.0f * t - 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) +
                          2.0f) *
                             0.5f;
        case Ease::InElastic:
            // The 10.75 sets the phase: at t = 1 the sine's argument is -pi/2, so the curve
            // arrives at exactly 1. The 0.75 in OutElastic does the same for 0 at the start.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticPeriod) + 1.0f;
        case Ease::InOutElastic:
            // At t = 0.5 the argument is again -pi/2, so both branches give 0.5 and meet without a
            // jump.
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticPeriodInOut)) *
                                  0.5f
                            : (std::exp2(-20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * kElasticPeriodInOut)) *
                                      0.5f +
                                  1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
            // 0.7656) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Every case above returns, so only an ease value without a case gets here, and it is treated
    // as linear.
    return t;
}

}  // namespace lh::detail::curves
