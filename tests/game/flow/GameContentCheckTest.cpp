/*
 * Checks that bad level or settings content stops the start with an error naming the file, the
 * JSON path and the problem, and that the shipped content starts. The refusal tests write small
 * content files and search the text from StartError; the last test starts the real game once for
 * each level.
 */
#include <gtest/gtest.h>

#include "game/economy/PlayerPrefsKeys.h"
#include "game/flow/LevelsManager.h"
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
    // Each case breaks one thing. The path children/5 is the second staff, so it depends on how
    // many children WriteLevel puts ahead of the staff; changing that layout breaks this case.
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
    // The box in NoRoot has both a Staff and a collider, so the missing Level component is what
    // remains to be refused.
    WriteGameSettings({"NoRoot"});
    const std::string error = StartError();
    EXPECT_NE(error.find("levels/NoRoot.json: at /object/components"), std::string::npos) << error;
    EXPECT_NE(error.find("no Level component"), std::string::npos) << error;
}

TEST_F(GameContentCheckTest, TheShippedContentPasses) {
    // Every shipped level, spawned as the game spawns it, holds 8 to 30 staff: enough that the
    // clearing rule's last three are a small part of the level, few enough to read on a phone.
    int levels = 0;
    // The level count is known only after a game has started, so index 0 runs unconditionally.
    // With three levels the passes are 0, 1 and 2.
    for (int index = 0; index == 0 || index < levels; ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        EngineConfig config;
        config.contentDir = Engine::DefaultContentDir();
        // A save folder for each level keeps progress stored in one pass out of the next.
        config.saveDir = Temp().Path() + "/shipped" + std::to_string(index + 1);
        MakeEngine(config);
        GameManager::ResetFlagsForTests();
        InstallGame(GetEngine());
        // Stored before the first reset, as the developer panel and --level do.
        GetEngine().AddStartupHook([index] {
            // Without this a fresh save would start at the first level in every pass.
            Store().SetInt(PlayerPrefsKeys::LevelKey, index);
            return LoadResult{};
        });
        StartGame();
        levels = LevelsManager::GetLevelsCount();
        ASSERT_GT(levels, 0);
        ASSERT_EQ(LevelsManager::GetLevelIndex(), index);
        ASSERT_NE(SpawnedLevel(), nullptr);
        EXPECT_GE(SpawnedLevel()->GetStartStaffCount(), 8);
        EXPECT_LE(SpawnedLevel()->GetStartStaffCount(), 30);
    }
}

}  // namespace
}  // namespace lh
