#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class GameContentCheckTest : public test::GameFixture {};

struct BadContent {
    const char* name;
    std::vector<test::StaffSpec> staff;
    bool listLevel;
    std::vector<std::string> expected;  // parts of the error
};

TEST_F(GameContentCheckTest, BadContentStopsTheStartNamingFileAndField) {
    const BadContent cases[] = {
        {"a level with no staff", {}, true, {"levels/TestLevel.json", "at /object", "has no staff"}},
        {"settings with no levels", {{1, 0, 0, 0}}, false,
         {"resources/GameSettings.json", "at /fields/levelSettings/levels", "at least one level"}},
        {"a staff without a collider",
         {{1, 0, 0, 0}, {1, 1, 0, 0, false}},
         true,
         {"levels/TestLevel.json", "at /object/children/5/components", "Staff2", "no collider"}},
    };
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        WriteLevel("TestLevel", c.staff);
        WriteGameSettings(c.listLevel ? std::vector<std::string>{"TestLevel"} : std::vector<std::string>{});
        const std::string error = StartError();
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST_F(GameContentCheckTest, ALevelTemplateWithoutALevelRootIsRefused) {
    Temp().Write("content/levels/NoRoot.json", R"({"template": "NoRoot", "object": {"name": "NoRoot", "children": [
        {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "Staff", "reward": 1}]}]}})");
    WriteGameSettings({"NoRoot"});
    const std::string error = StartError();
    EXPECT_NE(error.find("levels/NoRoot.json: at /object/components"), std::string::npos) << error;
    EXPECT_NE(error.find("no Level component"), std::string::npos) << error;
}

TEST_F(GameContentCheckTest, TheShippedContentPasses) {
    EngineConfig config;
    config.contentDir = Engine::DefaultContentDir();
    config.saveDir = Temp().Path() + "/shipped";
    MakeEngine(config);
    GameManager::ResetFlagsForTests();
    InstallGame(GetEngine());
    StartGame();
    ASSERT_NE(SpawnedLevel(), nullptr);
    // More staff than the clearing rule lets stand: the first level is not won on arrival.
    EXPECT_GT(SpawnedLevel()->GetStartStaffCount(), 3);
}

}  // namespace
}  // namespace lh
