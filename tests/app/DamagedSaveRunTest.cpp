// The real program on a save folder whose files were damaged: it starts, keeps each damaged file
// aside for inspection, and the player plays from the defaults (first level, no coins).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

// Bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::vector<std::string> MovedAside(const std::string& dir, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path().string());
    return out;
}

// One attempt of the bot; its report says where the player started.
nlohmann::json PlayOneAttempt(const std::string& save, const std::string& report, std::string& output) {
    test::ProgramRun r = test::RunProgram("--headless --autoplay --attempts 1 --seed 3 --save-dir " +
                                          test::Quote(save) + " --report " + test::Quote(report));
    output = r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return nlohmann::json::parse(test::ReadText(report), nullptr, false);
}

TEST(DamagedSaveRun, ADamagedStoreIsKeptAsideAndThePlayerStartsFromTheDefaults) {
    const std::string sound = R"({"version": 1, "values": {"level": {"int": 4}, "coins": {"int": 950}}})";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", sound.substr(0, sound.size() / 2)},
        {"garbage", Bytes("\x7f" "ELF\x02\x01\x01\0\0\xff\xfe garbage")},
        {"wrong type under a key", R"({"version": 1, "values": {"level": {"int": 4}, "coins": {"int": "many"}}})"},
        {"wrong version", R"({"version": 7, "values": {"level": {"int": 4}}})"},
        // Valid JSON, but far more than a save of a few keys: refused before it is read.
        {"huge", R"({"version": 1, "values": {"level": {"int": 4}, "x": {"string": ")" + std::string(3u << 20, 'a') +
                     "\"}}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const std::string save = temp.Path() + "/save";
        fs::create_directories(save);
        test::WriteText(save + "/prefs.json", c.bytes);
        std::string output;
        const nlohmann::json report = PlayOneAttempt(save, temp.Path() + "/r.json", output);
        ASSERT_TRUE(report.is_object()) << output;
        EXPECT_EQ(report["attempts"][0]["level"], 1) << output;
        EXPECT_EQ(report["attempts"][0]["coinsBefore"], 0) << output;
        const std::vector<std::string> aside = MovedAside(save, "prefs.json");
        ASSERT_EQ(aside.size(), 1u) << output;
        EXPECT_EQ(test::ReadText(aside[0]), c.bytes) << "the damaged file is kept as it was";
        EXPECT_NE(output.find("moved aside"), std::string::npos) << output;
    }
}

TEST(DamagedSaveRun, TheSoundStoreOfThatFixtureCarriesOver) {
    // The control of the case above: the same folder with the sound file keeps its progress.
    test::TempDir temp;
    const std::string save = temp.Path() + "/save";
    fs::create_directories(save);
    test::WriteText(save + "/prefs.json", R"({"version": 1, "values": {"level": {"int": 1}, "coins": {"int": 950}}})");
    std::string output;
    const nlohmann::json report = PlayOneAttempt(save, temp.Path() + "/r.json", output);
    ASSERT_TRUE(report.is_object()) << output;
    EXPECT_EQ(report["attempts"][0]["level"], 2) << output;
    EXPECT_EQ(report["attempts"][0]["coinsBefore"], 950) << output;
    EXPECT_TRUE(MovedAside(save, "prefs.json").empty());
}

TEST(DamagedSaveRun, ADamagedAnalyticsOutboxIsKeptAsideAndTheGamePlays) {
    test::TempDir temp;
    const std::string save = temp.Path() + "/save";
    fs::create_directories(save);
    // A huge segment, a garbage one and a garbage delivery position.
    test::WriteText(save + "/analytics-000001.jsonl", std::string(4u << 20, '{'));
    test::WriteText(save + "/analytics-000002.jsonl", Bytes("\xff\x00\x13not json\n{\"e\":"));
    test::WriteText(save + "/analytics-cursor.json", "{\"version\": 1, \"file\": -3");
    std::string output;
    const nlohmann::json report = PlayOneAttempt(save, temp.Path() + "/r.json", output);
    ASSERT_TRUE(report.is_object()) << output;
    EXPECT_EQ(report["attempts"][0]["level"], 1) << output;
    EXPECT_EQ(MovedAside(save, "analytics-000001.jsonl").size(), 1u) << output;
    EXPECT_EQ(MovedAside(save, "analytics-cursor.json").size(), 1u) << output;
    // Events of this run are still kept: the outbox goes on after its damaged files.
    size_t kept = 0;
    for (const auto& e : fs::directory_iterator(save)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("analytics-0", 0) == 0 && name.find(".corrupt-") == std::string::npos)
            kept += test::ReadText(e.path().string()).find("\"level") != std::string::npos;
    }
    EXPECT_GE(kept, 1u) << "no event of the run was kept";
}

}  // namespace
}  // namespace lh
