/*
 * Checks the easing curves as plain functions from a time fraction to a progress value, with no
 * engine or fixture involved. A table of hand-worked points pins individual curves, then loops
 * over the enum's integer values check what should hold across it: fixed ends, clamped input,
 * mirrored families and names that convert both ways. Those loops cast integers straight to Ease,
 * so they depend on the values running from 0 to kCount without gaps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace lh {
namespace {

// One sample of one curve. A new curve needs a row of its own here, since the looping tests below
// check its ends and symmetry but not its shape.
struct EasePoint {
    Ease ease;
    float t;
    float expected;  // worked out by hand from the curve's formula
};

// Back: s = 1.70158. InBack(t) = (s+1)t^3 - s t^2; OutBack(t) = 1 + (s+1)(t-1)^3 + s(t-1)^2.
// Bounce: 7.5625 t^2 below 1/2.75, then parabolas with tops 0.75, 0.9375, 0.984375.
// Elastic: OutElastic(0.5) = 1 + 2^-5 sin(4.25 * 2pi/3) = 1 + 2^-5 * 0.5.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::Unset, 0.3f, 0.3f},  // evaluates as linear
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 16.0f / 1024.0f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.03125f / 2.0f},
    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
    {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    {Ease::OutBounce, 0.25f, 7.5625f * 0.0625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::InBounce, 0.5f, 1.0f - 0.765625f},
    {Ease::InOutBounce, 0.5f, 0.5f},
};

// The tolerance leaves room for float rounding only. OutBounce(0.8) shows how a row is worked out:
// it lies in the third arc, so 7.5625 * (0.8 - 2.25/2.75)^2 + 0.9375 = 0.0025 + 0.9375 = 0.94.
TEST(Ease, MatchesAnalyticValues) {
    for (const EasePoint& p : kPoints)
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 2e-5f)
            << Easing::Name(p.ease) << " at " << p.t;
}

// The ends are compared exactly, because a finished tween has to land on its end value. The plain
// formula does not always give that: 2^(10(t-1)) is about 0.001 at t = 0, not 0.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (int i = 0; i < Easing::kCount; ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, -3.0f), 0.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f) << Easing::Name(e);
        // NaN fails every ordered comparison, so an ordinary clamp may let it through; here it
        // must count as the start.
        EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f) << Easing::Name(e);
    }
}

TEST(Ease, InAndOutMirrorEachOther) {
    // Out(t) = 1 - In(1 - t) for every family; InOut is In then Out, meeting at (0.5, 0.5).
    for (int i = static_cast<int>(Ease::InSine); i < Easing::kCount; i += 3) {
        // From InSine on, the enum has to list each family as In, Out, InOut; another order would
        // pair unrelated curves.
        auto in = static_cast<Ease>(i);
        auto out = static_cast<Ease>(i + 1);
        auto inOut = static_cast<Ease>(i + 2);
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-4f)
                << Easing::Name(in);
        EXPECT_NEAR(Easing::Evaluate(inOut, 0.5f), 0.5f, 1e-4f) << Easing::Name(inOut);
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < Easing::kCount; ++i) {
        auto e = static_cast<Ease>(i);
        // Stops the test before the next line would dereference an empty optional.
        ASSERT_TRUE(Easing::FromName(Easing::Name(e)).has_value()) << i;
        EXPECT_EQ(*Easing::FromName(Easing::Name(e)), e);
    }
    EXPECT_EQ(Easing::Name(Ease::OutBack), "OutBack");
    // Lookup is case-sensitive, and an empty name is refused rather than read as Unset.
    EXPECT_FALSE(Easing::FromName("outback").has_value());
    EXPECT_FALSE(Easing::FromName("").has_value());
}

}  // namespace
}  // namespace lh
