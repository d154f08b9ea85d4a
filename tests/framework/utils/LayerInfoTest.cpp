/*
 * Checks how a layer name becomes an index and a bit mask, what an unknown name gives, and that a
 * game layer is looked up when first asked for. The layer names are shared state, so the fixture
 * resets them after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/flow/GameLayers.h"
#include "framework/utils/LayerInfo.h"

namespace lh {
namespace {

class LayerInfoTest : public ::testing::Test {
protected:
    void TearDown() override { Layers::Reset(); }
};

TEST_F(LayerInfoTest, ResolvesNameToLayerAndMask) {
    Layers::SetName(8, "Hand");
    LayerInfo hand("Hand");
    EXPECT_EQ(hand.GetLayerName(), "Hand");
    EXPECT_EQ(hand.GetLayer(), 8);
    // The mask is one bit at the layer's index: 1 << 8 is 256.
    EXPECT_EQ(hand.GetLayerMask(), 256u);
    LayerInfo ui("UI");
    EXPECT_EQ(ui.GetLayer(), 5);
    EXPECT_EQ(ui.GetLayerMask(), 32u);
}

TEST_F(LayerInfoTest, UnknownNameIsReportedAndMatchesNothing) {
    CapturingLogSink log;
    LayerInfo missing("NoSuchLayer");
    EXPECT_EQ(missing.GetLayer(), -1);
    EXPECT_EQ(missing.GetLayerMask(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchLayer"), 1);
}

TEST_F(LayerInfoTest, GameLayerResolvesAtFirstUse) {
    Layers::SetName(9, "Example");  // named after start-up, before anyone asks
    EXPECT_EQ(GameLayers::Example().GetLayerName(), "Example");
    EXPECT_EQ(GameLayers::Example().GetLayer(), 9);
    // Equal addresses show that repeated calls share one object.
    EXPECT_EQ(&GameLayers::Example(), &GameLayers::Example());
}

}  // namespace
}  // namespace lh
