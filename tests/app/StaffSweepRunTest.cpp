// The scripted smoke run of the game scene, as a developer runs it: every shipped level is swept,
// cleared and won, and the save folder holds the coins, the level and the analytics outbox.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

std::string Program() { return test::LonghandProgram(); }

int RunProgram(const std::string& args, std::string& output) {
    const test::ProgramRun r = test::RunProgram(args);
    output = r.output;
    return r.exitCode;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StaffSweepRun, EveryShippedLevelIsClearedAndTheSaveHoldsTheResult) {
    ASSERT_TRUE(std::filesystem::exists(Program())) << Program();
    test::TempDir temp;
    std::string output;
    const int code = RunProgram("--headless --sweep-staff --save-dir '" + temp.Path() + "'", output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("sweep: level 1 cleared"), std::string::npos) << output;
    EXPECT_NE(output.find("sweep: level 3 cleared"), std::string::npos) << output;
    EXPECT_NE(output.find("sweep: ok"), std::string::npos) << output;
    EXPECT_EQ(output.find("NOT cleared"), std::string::npos) << output;

    const std::string prefs = ReadAll(std::filesystem::path(temp.Path()) / "prefs.json");
    EXPECT_NE(prefs.find("\"level\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"coins\""), std::string::npos) << prefs;
    std::string outbox;
    for (const auto& e : std::filesystem::directory_iterator(temp.Path()))
        if (e.path().filename().string().rfind("analytics-", 0) == 0) outbox += ReadAll(e.path());
    EXPECT_NE(outbox.find(R"("status":"complete","id":"level_003","score":100)"), std::string::npos) << outbox;
}

// Frame 290 of the sweep shows the first reward pop-up over the table: the world-space text is
// drawn, and the meshes drawn after it (next frame) keep their colours instead of sampling the
// glyph atlas.
TEST(StaffSweepRun, ThePictureWithAPopUpKeepsItsColours) {
    test::TempDir temp;
    const std::string png = temp.Path() + "/sweep.png";
    std::string output;
    // Stopped after 290 frames the sweep is unfinished, which the exit code says; the picture is taken.
    RunProgram("--headless --sweep-staff --frames 290 --screen 270x480 --save-dir '" + temp.Path() + "/save' --screenshot '" +
                   png + "'",
               output);
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr) << output;
    int dark = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = data + static_cast<size_t>(i) * 4;
        if (p[0] < 40 && p[1] < 40 && p[2] < 40) ++dark;
    }
    stbi_image_free(data);
    EXPECT_LT(dark, w * h / 20) << "the table, the staff and the sky are light colours";
}

TEST(StaffSweepRun, RefusesTheBuiltInScenes) {
    std::string output;
    EXPECT_EQ(RunProgram("--sweep-staff --sandbox", output), 2);
    EXPECT_NE(output.find("--sweep-staff"), std::string::npos) << output;
}

}  // namespace
}  // namespace lh
