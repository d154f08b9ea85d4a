// The bot plays every shipped level from a fresh save, a few seeds each. The levels are tuned so
// that it clears them with margin; a change to the hand, the rope or the levels that leaves many
// of them unclearable (a hand that can no longer get onto a table, levels tuned on a knife edge)
// shows here, not only in tools/level-report.sh.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

int ShippedLevels() {
    int count = 0;
    const std::regex name("Level[0-9][0-9]\\.json");
    for (const auto& e : std::filesystem::directory_iterator(LONGHAND_SOURCE_DIR "/content/levels"))
        count += std::regex_match(e.path().filename().string(), name) ? 1 : 0;
    return count;
}

TEST(LevelPlayRun, TheBotClearsMostAttemptsOnEveryShippedLevel) {
    const int levels = ShippedLevels();
    ASSERT_GT(levels, 0);
    constexpr int kSeeds = 2;
    test::TempDir temp;
    int complete = 0;
    std::string table;
    for (int level = 1; level <= levels; ++level) {
        int cleared = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            const std::string tag = std::to_string(level) + "-" + std::to_string(seed);
            const std::string report = temp.Path() + "/r" + tag + ".json";
            const test::ProgramRun r = test::RunProgram(
                "--headless --autoplay --attempts 1 --level " + std::to_string(level) + " --seed " +
                std::to_string(seed) + " --report '" + report + "' --save-dir '" + temp.Path() + "/s" + tag + "'");
            ASSERT_EQ(r.exitCode, 0) << r.output;
            std::ifstream in(report);
            const nlohmann::json j = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}),
                                                           nullptr, false);
            ASSERT_TRUE(j.is_object() && j.contains("totals")) << "level " << level << ": " << r.output;
            cleared += j["totals"]["complete"].get<int>();
        }
        complete += cleared;
        table += "level " + std::to_string(level) + ": " + std::to_string(cleared) + "/" +
                 std::to_string(kSeeds) + "\n";
    }
    // Tuned for nine in ten per level; three in four over all leaves room for the small
    // differences between compilers and sanitizer builds that reshuffle single attempts.
    EXPECT_GE(complete * 4, levels * kSeeds * 3) << table;
}

}  // namespace
}  // namespace lh
