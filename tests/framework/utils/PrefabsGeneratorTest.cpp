#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Template.h"
#include "engine/scene/Entity.h"
#include "framework/utils/MotionAids.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class PrefabsGeneratorTest : public test::EngineFixture {};

// A spawned piece that asks its generator for the next one from its own frame hook: the
// generator destroys the caller while its hook runs.
class Respawner : public Component {
public:
    Ref<PrefabsGenerator> generator;
    int asks = 0;

protected:
    void OnFrame() override {
        ++asks;
        if (PrefabsGenerator* g = generator.Get()) g->SpawnPrefab();
    }
};

TEST_F(PrefabsGeneratorTest, APieceMayAskForItsOwnReplacementFromItsHook) {
    Template piece("Piece", nlohmann::json::parse(R"({"name": "Piece"})"), "test");
    Entity* e = Entity::Create("generator");
    auto* generator = e->AddComponent<PrefabsGenerator>();
    generator->prefabs.push_back(Ref<Template>(&piece));
    generator->selectionIndex = 0;
    generator->SpawnPrefab();
    ASSERT_EQ(e->GetTransform().ChildCount(), 1);
    Entity& first = e->GetTransform().GetChild(0)->GetEntity();
    first.AddComponent<Respawner>()->generator = generator;
    StepFrames(3);
    ASSERT_EQ(e->GetTransform().ChildCount(), 1);
}

}  // namespace
}  // namespace lh
