#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using test::ConfigIn;

// Objects the next engine makes until one takes `slot` (its table reuses the freed slots first).
Entity* FillUntilSlot(uint32_t slot, std::vector<Ref<Entity>>& made) {
    for (int i = 0; i < 200; ++i) {
        Entity* e = Entity::Create("Filler");
        made.emplace_back(e);
        if (e->Handle().slot == slot) return e;
    }
    return nullptr;
}

// An object whose owner keeps it past the engine it was made in (a renderer's glyph textures, a
// tool's asset) goes after that engine's table. Going must neither touch the freed table nor the
// next engine's, which may sit at the same address and use the same slot.
TEST(EngineHandle, AnObjectThatOutlivesItsEngineGoesWithoutTouchingAnyTable) {
    test::TempDir temp;
    for (bool nextEngine : {false, true}) {
        SCOPED_TRACE(nextEngine ? "another engine made before it goes" : "no engine when it goes");
        auto engine = std::make_unique<Engine>(ConfigIn(temp, "first"));
        auto kept = std::make_unique<Asset>();
        const ObjectHandle keptHandle = kept->Handle();
        engine.reset();
        EXPECT_EQ(Object::Resolve(keptHandle), nullptr);

        std::vector<Ref<Entity>> made;
        Entity* sameSlot = nullptr;
        if (nextEngine) {
            engine = std::make_unique<Engine>(ConfigIn(temp, "second"));
            sameSlot = FillUntilSlot(keptHandle.slot, made);
            ASSERT_NE(sameSlot, nullptr);
        }
        kept.reset();
        if (nextEngine) {
            for (const Ref<Entity>& r : made)
                EXPECT_NE(r.Get(), nullptr) << "the next engine's objects still resolve";
            Entity* another = Entity::Create("After");
            EXPECT_NE(another->Handle().slot, sameSlot->Handle().slot)
                << "a slot in use is not handed out twice";
            EXPECT_EQ(Ref<Entity>(sameSlot).Get(), sameSlot);
        }
        engine.reset();
    }
}

}  // namespace
}  // namespace lh
