/*
 * Starts the engine on a one-object scene whose single component has one bad field, and checks
 * that the start fails with an error containing that field's name. The cases form a table of
 * component, field and value, and the parameterised test runs once per row. No frame is stepped,
 * because the failure has to come from loading.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/GameContent.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Each helper loaded from content with a field of the wrong kind or a reference to nothing:
// the load fails and says which field.
struct BadField {
    const char* component;
    const char* field;
    // Pasted into the scene without quotes, so it is raw JSON: a string case carries its own
    // quotes, as in "many", while 2.5 or true stand bare.
    const char* value;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BadField. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadField& c, std::ostream* os) { *os << c.component << "." << c.field << " = " << c.value; }

class UtilsContentErrors : public test::EngineFixture, public ::testing::WithParamInterface<BadField> {};

TEST_P(UtilsContentErrors, NameTheField) {
    const BadField& c = GetParam();
    InstallGame(GetEngine());
    const std::string scene = std::string(R"({"scene": "S", "objects": [{"name": "Holder", "components": [{"type": ")") +
                              c.component + R"(", ")" + c.field + R"(": )" + c.value + "}]}]}";
    Temp().Write("content/scenes/S.json", scene);
    Temp().Write("content/resources/LogSettings.json",
                 R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": []}})");
    const LoadResult r = GetEngine().Start("scenes/S.json");
    ASSERT_FALSE(r.IsOk()) << scene;
    EXPECT_NE(r.Error().find(c.field), std::string::npos) << r.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, UtilsContentErrors,
    ::testing::Values(BadField{"PathRecorder", "pointsCount", R"("many")"},
                      BadField{"PathRecorder", "pointsCount", "2.5"},
                      BadField{"PathFollower", "pathRecorder", R"("Nowhere")"},
                      BadField{"PathFollower", "lerp", "true"},
                      BadField{"ReusableMovingBackground2D", "objects", R"(["Nowhere"])"},
                      BadField{"ReusableMovingBackground2D", "speed", R"({"x": 1})"},
                      BadField{"Rotator", "angularVelocity", "3"},
                      BadField{"ObjectsRotator", "batches", R"({"a": 1})"},
                      BadField{"PrefabsGenerator", "prefabs", R"(["NoSuchTemplate"])"},
                      BadField{"LineOfSight", "edgeResolveIterations", "1e12"},
                      BadField{"LineOfSight", "viewMeshFilter", R"("Nowhere")"},
                      BadField{"FlipCounter", "root", "5"},
                      BadField{"PositionSequence", "keyframes", R"([{"duration": "long"}])"}));

}  // namespace
}  // namespace lh
