/*
 * Checks two ways of caching a computed value: one keeps it for good, the other computes it again
 * in each new frame. Both test classes count their computations and return a result that depends
 * on the count, so a stale or needless computation shows in the value as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/FrameCachedValue.h"
#include "framework/core/OnceCachedValue.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class CountingOnce : public OnceCachedValue<float> {
public:
    int calls = 0;
    bool fail = false;

protected:
    // The count goes up before the throw, so a failed attempt is counted: after one failure the
    // next result is 0.25 * 2 = 0.5. Multiples of 0.25 this small are exact in a float, which
    // allows plain equality.
    float CalculateValue() override {
        ++calls;
        if (fail) throw std::runtime_error("not ready");
        return 0.25f * static_cast<float>(calls);
    }
};

class CountingPerFrame : public FrameCachedValue<int> {
public:
    int calls = 0;

protected:
    int CalculateValue() override { return ++calls * 10; }
};

TEST(OnceCachedValue, ComputesOnTheFirstReadOnly) {
    CountingOnce value;
    EXPECT_FALSE(value.IsCached());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(value.GetValue(), 0.25f);
    EXPECT_EQ(value.calls, 1);
    EXPECT_TRUE(value.IsCached());
}

TEST(OnceCachedValue, AFailedComputationIsNotTakenForTheValue) {
    CountingOnce value;
    value.fail = true;
    EXPECT_THROW(value.GetValue(), std::runtime_error);
    EXPECT_FALSE(value.IsCached());
    value.fail = false;
    EXPECT_EQ(value.GetValue(), 0.5f);  // second computation
    EXPECT_EQ(value.GetValue(), 0.5f);
    EXPECT_EQ(value.calls, 2);
}

using FrameCachedValueTest = test::EngineFixture;

TEST_F(FrameCachedValueTest, ComputesOncePerFrameStartingWithTheVeryFirstRead) {
    CountingPerFrame value;
    // Nothing may be taken as cached for the starting frame number before a value was computed.
    EXPECT_EQ(value.GetValue(), 10) << "the first read computes even before any frame";
    StepFrames(1);  // frame 1
    EXPECT_EQ(value.GetValue(), 20);
    EXPECT_EQ(value.GetValue(), 20);
    EXPECT_EQ(value.GetValue(), 20);
    StepFrames(1);
    EXPECT_EQ(value.GetValue(), 30);
    EXPECT_EQ(value.calls, 3);
}

TEST_F(FrameCachedValueTest, FirstReadInsideTheFirstFrameComputes) {
    StepFrames(1);
    ASSERT_EQ(GetEngine().FrameCount(), 1);
    CountingPerFrame value;
    value.GetValue();
    value.GetValue();
    value.GetValue();
    StepFrames(1);
    value.GetValue();
    // Three reads in frame 1 cost one computation and the read in frame 2 another.
    EXPECT_EQ(value.calls, 2);
}

}  // namespace
}  // namespace lh
