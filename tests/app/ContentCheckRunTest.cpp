// `longhand --check-content`: the checkout's content passes, and a copy with one fault of each
// kind is refused with every fault named by its file and JSON path, not only the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

const std::string kContent = std::string(LONGHAND_SOURCE_DIR) + "/content";

// Replaces the first `from` in the file; the test fails if the fixture text moved.
void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = test::ReadText(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
    text.replace(at, from.size(), to);
    test::WriteText(file, text);
}

TEST(ContentCheckRun, TheCheckoutsContentHasNoProblem) {
    test::TempDir temp;
    test::ProgramRun r = test::RunProgram("--check-content --save-dir " + test::Quote(temp.Path()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(" 0 problems"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << "the check never writes the player's saves";
}

TEST(ContentCheckRun, EveryFaultIsReportedWithItsFileAndPath) {
    test::TempDir temp;
    const std::string content = temp.Path() + "/content";
    std::filesystem::copy(kContent, content, std::filesystem::copy_options::recursive);
    const std::string levels = content + "/levels/", resources = content + "/resources/";
    // The level files are written by tools/levels/make_levels.py: the first trigger flag is the
    // reward trigger's, the first "Level" the root's component.
    Edit(levels + "Level01.json", R"("isTrigger": true)", R"("isTrigger": false)");
    Edit(levels + "Level02.json", R"("type": "Level")", R"("type": "Level"}, {"type": "Wobbler")");
    Edit(resources + "GameSettings.json", R"("loopLevelsFromLevel": 4)", R"("loopLevelsFromLevel": 99)");
    Edit(resources + "UpgradeSettings.json", "[0, 60, 90, 130, 180, 240, 310, 390, 480, 580],\n                      \"time\"",
         "[0, 60, 90],\n                      \"time\"");
    Edit(resources + "MainCameraSettings.json", R"("fields": {)", R"("fields": {"wobble": 1, )");

    test::ProgramRun r = test::RunProgram("--check-content --content " + test::Quote(content) + " --save-dir " +
                                          test::Quote(temp.Path() + "/save"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    struct Expected {
        std::string file, path, words;
    };
    const Expected expected[] = {
        {"Level01.json", "/object/children/5/components", "not a trigger"},
        {"Level02.json", "/object/components", "Wobbler"},
        {"GameSettings.json", "/fields/levelSettings/loopLevelsFromLevel", "99"},
        {"UpgradeSettings.json", "/fields/timeSettings/price", "3 prices for 10 levels"},
        {"MainCameraSettings.json", "wobble", ""},
    };
    for (const Expected& e : expected) {
        bool found = false;
        size_t from = 0;
        for (size_t nl; !found && (nl = r.output.find('\n', from)) != std::string::npos; from = nl + 1) {
            const std::string line = r.output.substr(from, nl - from);
            found = line.find(e.file) != std::string::npos && line.find(e.path) != std::string::npos &&
                    line.find(e.words) != std::string::npos;
        }
        EXPECT_TRUE(found) << e.file << " " << e.path << " " << e.words << " not reported in:\n" << r.output;
    }
}

}  // namespace
}  // namespace lh
