// The frame pacing rule with time passed in by hand: frames land on a 1/target grid, short frames
// wait for the grid, late frames neither wait nor make the next frames rush.
#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace lh {
namespace {

TEST(FramePacer, WaitsForTheNextSlotOfTheTargetRate) {
    FramePacer pacer;
    const double period = 1.0 / 50;  // 20 ms
    // Frame ends at 5 ms: the next starts one period later.
    EXPECT_NEAR(pacer.WaitAfterFrame(0.005, 50), period, 1e-12);
    // The next frame took 8 ms, ending at 33 ms: wait until the slot at 45 ms.
    EXPECT_NEAR(pacer.WaitAfterFrame(0.033, 50), 0.012, 1e-12);
    // A 26 ms frame ends at 71 ms, past the 65 ms slot but within a period: no wait, and the grid
    // holds, so the next slot is 85 ms.
    EXPECT_EQ(pacer.WaitAfterFrame(0.071, 50), 0.0);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.080, 50), 0.005, 1e-12);
    // A stall of half a second restarts the grid instead of running frames back to back.
    EXPECT_EQ(pacer.WaitAfterFrame(0.600, 50), 0.0);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.601, 50), 0.019, 1e-12);
}

TEST(FramePacer, NoTargetMeansNoWaiting) {
    FramePacer pacer;
    EXPECT_EQ(pacer.WaitAfterFrame(1.0, -1), 0.0);
    EXPECT_EQ(pacer.WaitAfterFrame(1.001, 0), 0.0);
    // Turning a target on starts a fresh grid from that frame.
    EXPECT_NEAR(pacer.WaitAfterFrame(2.0, 10), 0.1, 1e-12);
}

TEST(FramePacer, DeltaIsTimeSinceTheLastFrameCappedAfterAStall) {
    FramePacer pacer;
    EXPECT_EQ(pacer.BeginFrame(10.0), 0.0f);
    EXPECT_NEAR(pacer.BeginFrame(10.016), 0.016f, 1e-6f);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(13.0), static_cast<float>(FramePacer::kMaxDelta));
    EXPECT_EQ(pacer.BeginFrame(12.0), 0.0f);  // a clock that steps back never gives a negative delta
}

}  // namespace
}  // namespace lh
