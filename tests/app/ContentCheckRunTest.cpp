// `longhand --check-content`: the checkout's content passes, and a copy with one fault of each
// kind is refused with every fault named by its file and JSON path, not only the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

const std::string kContent = std::string(LONGHAND_SOURCE_DIR) + "/content";

// Edits a content file as JSON, so the faults stay put however the file is laid out.
void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = nlohmann::json::parse(test::ReadText(file));
    change(j);
    test::WriteText(file, j.dump(1));
}

// The index of the first child of a level's root that carries a component of `type`.
int ChildWith(const nlohmann::json& level, const std::string& type) {
    const auto& children = level["object"]["children"];
    for (size_t i = 0; i < children.size(); ++i)
        for (const auto& c : children[i].value("components", nlohmann::json::array()))
            if (c.value("type", "") == type) return static_cast<int>(i);
    return -1;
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
    int trigger = -1;
    Edit(levels + "Level01.json", [&](nlohmann::json& j) {
        trigger = ChildWith(j, "StaffRewardTrigger");
        ASSERT_GE(trigger, 0) << "level 1 has no reward trigger";
        for (auto& c : j["object"]["children"][static_cast<size_t>(trigger)]["components"])
            if (c["type"] == "BoxCollider") c["isTrigger"] = false;
    });
    Edit(levels + "Level02.json", [](nlohmann::json& j) {
        j["object"]["components"].push_back({{"type", "Wobbler"}});
    });
    Edit(resources + "GameSettings.json",
         [](nlohmann::json& j) { j["fields"]["levelSettings"]["loopLevelsFromLevel"] = 99; });
    Edit(resources + "UpgradeSettings.json", [](nlohmann::json& j) {
        auto& price = j["fields"]["timeSettings"]["price"];
        price = nlohmann::json::array({price[0], price[1], price[2]});
    });
    Edit(resources + "MainCameraSettings.json", [](nlohmann::json& j) { j["fields"]["wobble"] = 1; });

    test::ProgramRun r = test::RunProgram("--check-content --content " + test::Quote(content) + " --save-dir " +
                                          test::Quote(temp.Path() + "/save"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    struct Expected {
        std::string file, path, words;
    };
    const Expected expected[] = {
        {"Level01.json", "/object/children/" + std::to_string(trigger) + "/components", "not a trigger"},
        {"Level02.json", "/object/components", "Wobbler"},
        {"GameSettings.json", "/fields/levelSettings/loopLevelsFromLevel", "99"},
        {"UpgradeSettings.json", "/fields/timeSettings/price", "3 prices for"},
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
