// A session recorded the way a window runs it (frames of varying length, a resize, taps) replays
// headless to the same end state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// What the run leaves behind depends on every frame's length (time, fixed steps) and on the screen
// height in force when a tap came in (its bottom-left-origin position).
class Tally : public Component {
public:
    // The sum is later compared without a tolerance, so the replay must add the same deltas in the
    // same order.
    double time = 0;
    int fixedSteps = 0;
    std::vector<Vector2> taps;

protected:
    void OnPhysicsStep() override { ++fixedSteps; }
    void OnFrame() override {
        time += Time::DeltaTime();
        if (Input::GetPointerButtonDown()) taps.push_back(Input::PointerPosition());
    }
};

// The defaulted comparison is exact for the doubles and for each tap in order; a delta that lost a
// bit in the recording could already make two runs differ.
struct EndState {
    double time;
    int fixedSteps;
    std::vector<Vector2> taps;
    int64_t frames;
    int width, height;
    bool operator==(const EndState&) const = default;
};

// The screen size comes from the static Screen, not from the engine passed in, so take the
// snapshot before another engine is made. The taps are copied and outlive the tally.
EndState Snapshot(Engine& engine, const Tally& tally) {
    return {tally.time, tally.fixedSteps, tally.taps, engine.FrameCount(), Screen::Width(), Screen::Height()};
}

InputEvent Tap(InputEventType type, Vector2 windowPosition) {
    InputEvent e;
    e.type = type;
    e.position = windowPosition;
    return e;
}

class InputReplay : public test::EngineFixture {};

TEST_F(InputReplay, WindowStyleRunReplaysHeadlessToTheSameEndState) {
    const std::string path = Temp().Path() + "/session.jsonl";
    // Lengths from 4 to 100 ms, about 0.295 s in total, so the fixed steps do not fall evenly on
    // the frames.
    const float deltas[] = {0.016f, 0.034f, 0.008f, 0.051f, 0.0167f, 0.1f, 0.004f, 0.02f, 0.033f, 0.0125f};

    EndState recorded{};
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(path).IsOk());
        GetEngine().GetInputPump().SetRecorder(&recorder);
        Tally* tally = Entity::Create("Tally")->AddComponent<Tally>();
        int frame = 0;
        for (float dt : deltas) {
            ++frame;
            // What the platform does between frames: a resize, then the frame's events.
            if (frame == 4) Screen::SetSize(540, 960);
            // The same window point is pressed before and after the resize in frame 4. The height
            // is 1920 for the first tap and 960 for the second, so the recorded positions differ
            // in y.
            if (frame == 2 || frame == 7) GetEngine().GetInputPump().Queue(Tap(InputEventType::Down, {100, 200}));
            if (frame == 3 || frame == 8) GetEngine().GetInputPump().Queue(Tap(InputEventType::Up, {100, 200}));
            GetEngine().Step(dt);
        }
        recorded = Snapshot(GetEngine(), *tally);
        // The engine outlives the recorder's block, so it must let go of the recorder before that
        // is closed and destroyed.
        GetEngine().GetInputPump().SetRecorder(nullptr);
        ASSERT_TRUE(recorder.Close().IsOk());
    }
    // Without this, two runs that both missed the taps would compare equal.
    ASSERT_EQ(recorded.taps.size(), 2u);
    EXPECT_NE(recorded.taps[0].y, recorded.taps[1].y) << "the resize moved the second tap";

    MakeEngine();  // a fresh headless engine at the default screen size
    // The replay has to start at the default size, so that the final 540 x 960 can come only from
    // the recording.
    ASSERT_EQ(Screen::Height(), 1920);
    ScriptedInputSource script;
    ASSERT_TRUE(script.LoadFile(path).IsOk());
    ASSERT_EQ(script.Frames().size(), std::size(deltas));
    EXPECT_EQ(script.LastFrame(), 10);
    GetEngine().GetInputPump().SetScript(&script);
    Tally* tally = Entity::Create("Tally")->AddComponent<Tally>();
    // The delta is asked for before each step, while the frame count is still one behind the frame
    // about to run. The 1/60 is used only where the recording has no delta.
    while (GetEngine().FrameCount() < script.LastFrame())
        GetEngine().Step(GetEngine().GetInputPump().NextFrameDelta(1.0f / 60.0f));
    EXPECT_EQ(Snapshot(GetEngine(), *tally), recorded);
    EXPECT_EQ(GetEngine().GetInputPump().NextFrameDelta(0.5f), 0.5f) << "past the recording: the fallback";
}

TEST(InputRecorderFrameLines, SizeIsWrittenOnlyWhenItChangesAndDeltasRoundTripExactly) {
    test::TempDir temp;
    const std::string path = temp.Path() + "/frames.jsonl";
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(path).IsOk());
        recorder.RecordFrame({1, 0.1f, 1080, 1920});
        // One third has no finite binary or decimal form, so it shows whether enough digits are
        // written. The size repeats frame 1 and is left out of the line.
        recorder.RecordFrame({2, 1.0f / 3.0f, 1080, 1920});
        recorder.RecordFrame({3, 0.0f, 720, 1280});
        ASSERT_TRUE(recorder.Close().IsOk());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // 0.1f is not exactly 0.1; widened to double it prints as 0.10000000149011612, which reads
    // back as the same float.
    EXPECT_EQ(text.str().substr(0, text.str().find('\n')),
              R"({"frame":1,"type":"frame","delta":0.10000000149011612,"width":1080,"height":1920})");
    ScriptedInputSource script;
    ASSERT_TRUE(script.LoadText(text.str(), "frames.jsonl").IsOk());
    // A width and height of 0 mean that the line named no size, as for frame 2.
    const FrameTiming expected[] = {{1, 0.1f, 1080, 1920}, {2, 1.0f / 3.0f, 0, 0}, {3, 0.0f, 720, 1280}};
    ASSERT_EQ(script.Frames().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(script.Frames()[i], expected[i]) << i;
    EXPECT_EQ(script.TimingOf(4), nullptr);
}

}  // namespace
}  // namespace lh
