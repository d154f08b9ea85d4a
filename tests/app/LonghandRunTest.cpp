// The built longhand program run as a user runs it: the sandbox's screenshot drawn offscreen and
// read back as an image, the headless sandbox steered by an input script, and bad command lines.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using RunResult = test::ProgramRun;

// Runs longhand with `args` (already quoted where needed) and the given environment prefix.
RunResult RunLonghand(const std::string& env, const std::string& args) { return test::RunProgram(args, env); }

// Rows are stored top first with no padding, four bytes a pixel. A width and height of zero with
// no bytes is what Load returns on failure, so check the size before calling At.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // x and y must lie inside the picture. In one 540 wide, the pixel (10, 2) starts at byte (2 *
    // 540 + 10) * 4 = 4360.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Image Load(const std::string& path) {
    Image img;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; channels receives the
    // file's own count, so the copy below multiplies by 4 instead.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return {};
    // The pixels are copied before stb_image's buffer is freed, so an Image owns its data.
    img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

// Pixels within `tolerance` per channel of `rgb`, with their bounding box (image rows from the top).
struct ColourArea {
    int count = 0;
    // The box starts inside out, so the first match sets all four sides. With no match, max minus
    // min is negative and the size checks on the box fail.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    double meanX = 0, meanY = 0;
};

// Alpha is ignored and the tolerance is inclusive: 236 with a tolerance of 6 accepts 230 to 242. A
// pixel counts only when all three channels fit.
ColourArea Find(const Image& img, std::array<int, 3> rgb, int tolerance) {
    ColourArea a;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            if (std::abs(p[0] - rgb[0]) > tolerance || std::abs(p[1] - rgb[1]) > tolerance ||
                std::abs(p[2] - rgb[2]) > tolerance)
                continue;
            ++a.count;
            a.minX = std::min(a.minX, x), a.maxX = std::max(a.maxX, x);
            a.minY = std::min(a.minY, y), a.maxY = std::max(a.maxY, y);
            a.meanX += x, a.meanY += y;
        }
    // The means hold sums until here. Without a match they stay 0 instead of becoming 0/0, and the
    // lower bounds in the tests then fail.
    if (a.count) a.meanX /= a.count, a.meanY /= a.count;
    return a;
}

TEST(LonghandRun, ScreenshotAfter120FramesShowsTheFloorAndTheRope) {
    test::TempDir temp;
    const std::string png = temp.Path() + "/sandbox.png";
    // There is no --headless here: the run opens a window and draws, and SDL's offscreen and dummy
    // drivers spare it a display and a sound device.
    RunResult run =
        RunLonghand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                    "--sandbox --frames 120 --screenshot '" + png + "' --save-dir '" + temp.Path() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Image img = Load(png);
    // A picture that failed to load has width 0 and stops here; otherwise the limits below, which
    // are fractions of the size, would all be zero.
    ASSERT_EQ(img.width, 540) << run.output;
    ASSERT_EQ(img.height, 960);

    // Not blank: a rendered scene has many colours; a cleared or black frame has one or two.
    std::vector<uint32_t> seen;
    // Samples every 97th pixel, about 5,300 of 518,400. As 540 is no multiple of 97, the sampled
    // columns shift from row to row. The step is a multiple of 4, so i always lands on a red byte.
    for (size_t i = 0; i < img.rgba.size(); i += 4 * 97) {
        const uint32_t c = (uint32_t(img.rgba[i]) << 16) | (uint32_t(img.rgba[i + 1]) << 8) | img.rgba[i + 2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    EXPECT_GT(seen.size(), 20u);

    // The floor's lit colour (236, 204, 140) covers much of the picture around its middle.
    const ColourArea floor = Find(img, {236, 204, 140}, 6);
    // For 540x960 this asks for more than 103,680 pixels, with a mean between columns 189 and 351
    // and rows 192 and 768.
    EXPECT_GT(floor.count, img.width * img.height / 5) << "floor pixels";
    EXPECT_GT(floor.meanX, img.width * 0.35);
    EXPECT_LT(floor.meanX, img.width * 0.65);
    EXPECT_GT(floor.meanY, img.height * 0.2);
    EXPECT_LT(floor.meanY, img.height * 0.8);

    // The rope's lit colour (232, 86, 42): a band from the shoulder near the bottom middle up the
    // floor, narrow and longer than it is wide.
    const ColourArea rope = Find(img, {232, 86, 42}, 6);
    EXPECT_GT(rope.count, 800) << "rope pixels";
    EXPECT_GT(rope.meanX, img.width * 0.3);
    EXPECT_LT(rope.meanX, img.width * 0.7);
    // Rows count downwards, so a mean beyond row 384 keeps the rope out of the top of the picture.
    EXPECT_GT(rope.meanY, img.height * 0.4);
    EXPECT_GT(rope.maxY - rope.minY, rope.maxX - rope.minX);
    EXPECT_GT(rope.maxY - rope.minY, img.height / 5);
}

// The tip's final position from the headless summary line.
bool ParseTip(const std::string& output, float& x, float& y, float& z) {
    // Finding the text first lets other output come before it. The coordinates are set only as far
    // as they parse, so callers must assert the result before using them.
    const size_t at = output.find("tip ended at (");
    return at != std::string::npos &&
           std::sscanf(output.c_str() + at, "tip ended at (%f, %f, %f)", &x, &y, &z) == 3;
}

TEST(LonghandRun, HeadlessTipGoesWhereTheArrowKeysPushItAndRepeats) {
    test::TempDir temp;
    const std::string args = "--headless --sandbox --frames 150 --save-dir '" + temp.Path() + "'";
    RunResult still = RunLonghand("", args);
    ASSERT_EQ(still.exitCode, 0) << still.output;
    float sx, sy, sz;
    ASSERT_TRUE(ParseTip(still.output, sx, sy, sz)) << still.output;
    // Left alone, the tip lies on the floor where the straight rope put it: 12 m ahead of the
    // shoulder at z = -6.5, about one particle radius up.
    EXPECT_NEAR(sx, 0.0f, 0.3f);
    // The shoulder's -6.5 plus the 12 m of rope gives 5.5.
    EXPECT_NEAR(sz, 5.5f, 0.4f);
    EXPECT_GT(sy, 0.0f);
    EXPECT_LT(sy, 0.5f);
    EXPECT_NE(still.output.find("12 of 12 props on the floor"), std::string::npos) << still.output;

    // Holding the right arrow from frame 10 drives the tip towards +x; a second run is the same.
    const std::string script =
        temp.Write("right.jsonl", "{\"frame\": 10, \"type\": \"key_down\", \"key\": \"right\"}\n");
    // The script is the only change from the first run, so a shift in x comes from the key. It has
    // no key-up event, so the key stays down until the run ends at frame 150.
    RunResult pushed = RunLonghand("", args + " --input-script '" + script + "'");
    ASSERT_EQ(pushed.exitCode, 0) << pushed.output;
    float px, py, pz;
    ASSERT_TRUE(ParseTip(pushed.output, px, py, pz)) << pushed.output;
    EXPECT_GT(px, sx + 2.0f);
    RunResult again = RunLonghand("", args + " --input-script '" + script + "'");
    float ax, ay, az;
    ASSERT_TRUE(ParseTip(again.output, ax, ay, az));
    // Exact equality is meant: both values are parsed from printed text, so they match when the
    // printed digits do.
    EXPECT_EQ(ax, px);
    EXPECT_EQ(ay, py);
    EXPECT_EQ(az, pz);
}

TEST(LonghandRun, BadWindowAndScreenshotOptionsStopWithCodeTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The arguments pass through a shell, so '' arrives as an empty name while a bare option has
    // no value at all; the two give different messages.
    const Case cases[] = {
        {"--window 540", "--window needs WIDTHxHEIGHT"},
        {"--window 8x960", "--window needs WIDTHxHEIGHT"},
        {"--window 540x99999", "--window needs WIDTHxHEIGHT"},
        {"--window", "--window needs a size"},
        {"--screenshot", "--screenshot needs a PNG file"},
        {"--screenshot ''", "--screenshot needs a file name"},
        {"--sandbox --ui-test", "pick one"},
        {"--autoplay --attempts 0", "--attempts needs a whole number of at least 1"},
        {"--autoplay --level two", "--level needs a whole number of at least 1"},
        {"--autoplay --report", "--report needs a file name"},
        {"--report r.json", "go with --autoplay"},
        {"--autoplay --sandbox", "--autoplay plays the game scene"},
    };
    // The checks are EXPECTs, so one failing row does not hide the rows after it.
    for (const Case& c : cases) {
        RunResult r = RunLonghand("", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(LonghandRun, BadFoldersAndFilesStopWithCodeTwoBeforeTheFirstFrame) {
    test::TempDir temp;
    const std::string save = " --save-dir '" + temp.Path() + "/save'";
    const std::string missing = temp.Path() + "/no-such-content";
    // A folder with a scene file's name exists but cannot be read as a file. Creating it also
    // makes the content folder, which lets the Missing.json case get past the content check to the
    // scene check.
    std::filesystem::create_directories(temp.Path() + "/content/scenes/Folder.json");
    struct Case {
        // These are strings, not pointers, because the rows are built from the temporary path.
        std::string env, args, message;
    };
    // The last row leaves out --save-dir and unsets both variables, so the program has nowhere to
    // derive a save folder from.
    const Case cases[] = {
        {"", "--headless --content '" + missing + "'" + save, "no content folder \"" + missing + "\""},
        {"", "--headless --content '" + temp.Path() + "/content' --scene Missing.json" + save,
         "cannot read the scene file"},
        {"", "--headless --content '" + temp.Path() + "/content' --scene Folder.json" + save,
         "cannot read the scene file"},
        {"", "--headless --scene ''" + save, "--scene needs a file name"},
        {"", "--headless --save-dir ''", "--save-dir needs a folder name"},
        {"env -u HOME -u XDG_DATA_HOME", "--headless --frames 1", "no save folder"},
    };
    for (const Case& c : cases) {
        RunResult r = RunLonghand(c.env, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        EXPECT_EQ(r.output.find("frames,"), std::string::npos) << "no frame ran: " << r.output;
    }
}

TEST(LonghandRun, ScreenshotThatCannotBeWrittenFailsWithThePath) {
    test::TempDir temp;
    // Nothing creates these folders, so the write has to fail.
    const std::string png = temp.Path() + "/no/such/folder/shot.png";
    RunResult r = RunLonghand("SDL_VIDEODRIVER=offscreen",
                              "--ui-test --screenshot '" + png + "' --save-dir '" + temp.Path() + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(png), std::string::npos) << r.output;
}

TEST(LonghandRun, AutoplayClearsALevelOnAFreshSaveAndReportsTheSameForTheSameSeed) {
    test::TempDir temp;
    // The name picks both the report and the save folder, so each call starts from a fresh save.
    // The exit code is an EXPECT because gtest's ASSERT cannot be used in a function that returns
    // a value.
    auto run = [&](const std::string& name) {
        const std::string report = temp.Path() + "/" + name + ".json";
        RunResult r = RunLonghand("", "--headless --autoplay --attempts 3 --seed 1 --report '" + report +
                                          "' --save-dir '" + temp.Path() + "/" + name + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(report);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = run("first");
    // With exceptions off, a missing or broken report parses to a discarded value, which the next
    // line turns into a test failure.
    const nlohmann::json j = nlohmann::json::parse(first, nullptr, false);
    ASSERT_TRUE(j.is_object()) << first;
    ASSERT_EQ(j["attempts"].size(), 3u) << first;
    int complete = 0;
    for (const auto& a : j["attempts"]) {
        complete += a["result"] == "complete";
        for (const char* key : {"level", "result", "score", "seconds", "staffDestroyed", "staffStanding",
                                "coinsBefore", "coinsAfter", "upgrades"})
            EXPECT_TRUE(a.contains(key)) << key;
        EXPECT_GT(a["seconds"].get<double>(), 0.0);
    }
    EXPECT_GE(complete, 1) << first;
    EXPECT_EQ(j["attempts"][0]["level"], 1) << "a fresh save starts on the first level";
    // The program's own total must agree with the count made from its attempts.
    EXPECT_EQ(j["totals"]["complete"], complete);
    // The whole report is compared as text, so anything that varies between runs, such as a path
    // or the time of day, would break this.
    EXPECT_EQ(run("second"), first) << "the same seed plays the same game";
}

TEST(LonghandRun, AutoplaySeedsPlayDifferentGames) {
    // The seed stands for the person: a report over seeds is only worth something when each seed
    // plays its own game.
    test::TempDir temp;
    std::set<double> seconds;
    for (int seed = 1; seed <= 4; ++seed) {
        // Each seed gets its own save folder, so no run inherits progress from the one before.
        const std::string name = "s" + std::to_string(seed);
        const std::string report = temp.Path() + "/" + name + ".json";
        RunResult r = RunLonghand("", "--headless --autoplay --attempts 1 --seed " + std::to_string(seed) +
                                          " --report '" + report + "' --save-dir '" + temp.Path() + "/" + name + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(report);
        const nlohmann::json j = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
        ASSERT_TRUE(j.is_object()) << report;
        // An attempt's length stands in for the whole game. Equal lengths collapse in the set, so
        // if seeds 1 and 3 matched, it would hold 3 values instead of 4.
        seconds.insert(j["attempts"][0]["seconds"].get<double>());
    }
    EXPECT_EQ(seconds.size(), 4u) << "two seeds played the same attempt";
}

}  // namespace
}  // namespace lh
