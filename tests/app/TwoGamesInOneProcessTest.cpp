// The whole game played twice in one process, one engine after the other, each from an empty
// save: the second game must play as the first did, frame for frame, since nothing of the first
// engine (its statics, its pools, its subscribers, its clock) may reach the second.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "game/GameContent.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using TwoGamesInOneProcessTest = test::EngineFixture;

// The bot's report of `attempts` attempts and the frames they took.
std::string PlayOnce(Engine& engine, int attempts) {
    InstallGame(engine);
    LoadResult r = engine.Start("scenes/Game.json");
    EXPECT_TRUE(r.IsOk()) << r.Error();
    if (!r.IsOk()) return {};
    app::Autoplay bot(engine, app::AutoplaySettings{11, attempts, false});
    for (int64_t frame = 0; !bot.Done() && frame < int64_t{attempts} * 60 * 120; ++frame)
        engine.StepFrames(1);
    EXPECT_TRUE(bot.Done());
    return bot.ReportJson() + " frames " + std::to_string(engine.FrameCount());
}

TEST_F(TwoGamesInOneProcessTest, TheSecondGamePlaysAsTheFirst) {
    std::string reports[2];
    for (int run = 0; run < 2; ++run) {
        EngineConfig config;
        config.headless = true;
        config.contentDir = std::string(LONGHAND_SOURCE_DIR) + "/content";
        config.saveDir = Temp().Path() + "/save" + std::to_string(run);
        MakeEngine(config);
        reports[run] = PlayOnce(GetEngine(), 2);
        DestroyEngine();
    }
    ASSERT_NE(reports[0].find("\"result\": \"complete\""), std::string::npos) << reports[0];
    EXPECT_EQ(reports[1], reports[0]);
}

}  // namespace
}  // namespace lh
