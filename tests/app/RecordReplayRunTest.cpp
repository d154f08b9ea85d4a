// --record-input during a run, headless or in a window, and --input-script replaying the recording
// headless reach the same end: the same world state hash after the same frames and the same store.
#include <gtest/gtest.h>

#include <regex>
#include <string>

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
// fall (coins are earned and saved). Positions are fractions of the window, scaled per case.
std::string Session(int width, int height) {
    struct Tap {
        int frame;
        const char* type;
        float x, y;
    };
    const Tap taps[] = {{60, "down", 0.5f, 0.711f},  {64, "up", 0.5f, 0.711f},     {110, "down", 0.5f, 0.78f},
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
        bool earns;  ///< at a steady 1/60 s the drag knocks staff down in time
    };
    // The window's frames last as long as the software renderer takes, so its recording carries
    // uneven frame lengths that the replay must follow.
    const Case cases[] = {
        {"headless", "", "--headless", 1080, 1920, 480, true},
        {"window", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--unpaced --window 216x384", 216, 384, 240, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const std::string script = temp.Path() + "/session.jsonl", recording = temp.Path() + "/recording.jsonl";
        test::WriteText(script, Session(c.width, c.height));
        const test::ProgramRun recorded = test::RunProgram(
            c.mode + " --frames " + std::to_string(c.frames) + " --input-script " + test::Quote(script) +
                " --record-input " + test::Quote(recording) + " --save-dir " + test::Quote(temp.Path() + "/a"),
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
    }
}

}  // namespace
}  // namespace lh
