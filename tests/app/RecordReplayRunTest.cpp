// --record-input during a run, headless or in a window, and --input-script replaying the recording
// headless reach the same end: the same world state hash after the same frames and the same store.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

std::string WorldState(const std::string& output) {
    std::smatch m;
    static const std::regex line("world state ([0-9a-f]{16}) after ([0-9]+) frames");
    return std::regex_search(output, m, line) ? m[1].str() + " after " + m[2].str() : std::string();
}

// A player's session: taps play, then drags the joystick about so that the hand moves and staff
// fall (coins are earned and saved). Positions are fractions of the window, scaled per case; the
// play control sits at (540, 1605) of the 1080x1920 reference.
std::string Session(int width, int height) {
    struct Tap {
        int frame;
        const char* type;
        float x, y;
    };
    const Tap taps[] = {{60, "down", 0.5f, 0.836f},  {64, "up", 0.5f, 0.836f},     {110, "down", 0.5f, 0.78f},
                        {118, "move", 0.55f, 0.68f}, {200, "move", 0.37f, 0.62f}, {320, "move", 0.62f, 0.66f},
                        {420, "up", 0.62f, 0.66f}};
    std::string text;
    for (const Tap& t : taps)
        text += "{\"frame\": " + std::to_string(t.frame) + ", \"type\": \"" + t.type + "\", \"x\": " +
                std::to_string(static_cast<int>(t.x * static_cast<float>(width))) +
                ", \"y\": " + std::to_string(static_cast<int>(t.y * static_cast<float>(height))) + "}\n";
    return text;
}

TEST(RecordReplayRun, AReplayOfARecordingEndsInTheRecordedState) {
    struct Case {
        const char* name;
        std::string env, mode;
        int width, height, frames;
        bool earns;  ///< the run is known to earn coins, so the stores compared are not both empty
        bool bot = false;  ///< the autoplay bot plays instead of the session script
    };
    // The window's frames last as long as the software renderer takes, so its recording carries
    // uneven frame lengths that the replay must follow.
    const Case cases[] = {
        {"headless", "", "--headless", 1080, 1920, 480, false},
        {"window", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--unpaced --window 216x384", 216, 384, 240, false},
        // The bot's whole attempt, taps on the screens' controls included; its report's coins are
        // the replay's.
        {"autoplay", "", "--headless --autoplay --attempts 1 --report", 1080, 1920, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const std::string script = temp.Path() + "/session.jsonl", recording = temp.Path() + "/recording.jsonl";
        test::WriteText(script, Session(c.width, c.height));
        const std::string report = temp.Path() + "/report.json";
        const std::string input = c.bot ? test::Quote(report)
                                        : "--frames " + std::to_string(c.frames) + " --input-script " + test::Quote(script);
        const test::ProgramRun recorded = test::RunProgram(c.mode + " " + input + " --record-input " +
                                                               test::Quote(recording) + " --save-dir " +
                                                               test::Quote(temp.Path() + "/a"),
                                                           c.env);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        const test::ProgramRun replayed = test::RunProgram(
            "--headless --input-script " + test::Quote(recording) + " --save-dir " + test::Quote(temp.Path() + "/b"));
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;

        ASSERT_NE(WorldState(recorded.output), "") << recorded.output;
        EXPECT_EQ(WorldState(replayed.output), WorldState(recorded.output)) << replayed.output;
        const std::string store = test::ReadText(temp.Path() + "/a/prefs.json");
        if (c.earns) {
            EXPECT_NE(store.find("\"coins\""), std::string::npos) << "the session earns coins: " << store;
        }
        EXPECT_EQ(test::ReadText(temp.Path() + "/b/prefs.json"), store);
        if (c.bot) {
            const nlohmann::json j = nlohmann::json::parse(test::ReadText(report), nullptr, false);
            ASSERT_TRUE(j.is_object());
            const nlohmann::json replayedStore = nlohmann::json::parse(test::ReadText(temp.Path() + "/b/prefs.json"), nullptr, false);
            EXPECT_EQ(replayedStore["values"]["coins"]["int"], j["attempts"].back()["coinsAfter"]);
        }
    }
}

}  // namespace
}  // namespace lh
