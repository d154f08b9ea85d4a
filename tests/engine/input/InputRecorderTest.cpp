/*
 * Tests that input events are written as JSON lines and that a recorded file loads back as equal
 * events. Events go through Record into a file, and ScriptedInputSource reads that file, so writer
 * and reader are held to one format. A recorder must be opened before Record has any effect, and
 * failures come back as results from Open, Flush or Close. The tests that touch the disk work in a
 * temporary directory and remove it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInputSource.h"

namespace lh {
namespace {

// The directory carries the running test's name, so tests within this suite don't share files. One
// left behind by an aborted run is accepted and reused.
std::filesystem::path TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() / ("longhand_recorder_" + std::string(info->name()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(InputRecorder, FormatsTheDocumentedLines) {
    // No finger is set here, so the expected 0 also checks the default.
    InputEvent down;
    down.frame = 120;
    down.type = InputEventType::Down;
    down.position = {540, 1500};
    EXPECT_EQ(InputRecorder::FormatLine(down), R"({"frame":120,"type":"down","x":540,"y":1500,"finger":0})");

    InputEvent move = down;
    move.type = InputEventType::Move;
    move.position = {0.5f, -3.25f};
    move.finger = 4;
    EXPECT_EQ(InputRecorder::FormatLine(move), R"({"frame":120,"type":"move","x":0.5,"y":-3.25,"finger":4})");

    InputEvent key;
    key.frame = 9;
    key.type = InputEventType::KeyUp;
    key.key = Key::Space;
    // Key events carry neither position nor finger, and focus events have only frame and type.
    EXPECT_EQ(InputRecorder::FormatLine(key), R"({"frame":9,"type":"key_up","key":"space"})");

    InputEvent focus;
    focus.frame = 0;
    focus.type = InputEventType::FocusLost;
    EXPECT_EQ(InputRecorder::FormatLine(focus), R"({"frame":0,"type":"focus_lost"})");
}

TEST(InputRecorder, RecordingReadsBackAsTheSameEvents) {
    std::vector<InputEvent> events;
    auto add = [&](InputEvent e) { events.push_back(e); };
    // One event is changed and added repeatedly, so fields carry over: the Up below keeps the
    // position and finger 7 of the Move.
    InputEvent e;
    e.frame = 1;
    e.type = InputEventType::Down;
    e.position = {540.123f, 1919.999f};  // fractions that need every digit to come back exact
    add(e);
    e.type = InputEventType::Move;
    e.position = {1e-7f, 123456.78f};
    e.finger = 7;
    add(e);
    e.type = InputEventType::Up;
    // Nine billion does not fit in 32 bits, so a narrowed frame number would show up here.
    e.frame = 9'000'000'000LL;
    add(e);
    // Starts at 1, so the key with value 0 is left out. Odd values go down and even ones up, which
    // covers both key event types.
    for (int k = 1; k < kKeyCount; ++k) {  // every key name survives the trip
        InputEvent kd;
        kd.frame = 9'000'000'000LL + k;
        kd.type = k % 2 ? InputEventType::KeyDown : InputEventType::KeyUp;
        kd.key = static_cast<Key>(k);
        add(kd);
    }
    for (auto t : {InputEventType::FocusLost, InputEventType::FocusGained, InputEventType::Pause,
                   InputEventType::Resume}) {
        InputEvent p;
        p.frame = 10'000'000'000LL;
        p.type = t;
        add(p);
    }

    const auto dir = TempDir();
    const std::string path = (dir / "session.jsonl").string();
    {
        // The inner scope ends the recorder's life before the file is read.
        InputRecorder rec;
        ASSERT_TRUE(rec.Open(path).IsOk());
        for (const InputEvent& ev : events) rec.Record(ev);
        ASSERT_TRUE(rec.Flush().IsOk());
        // The destructor closes the file.
    }
    ScriptedInputSource src;
    InputScriptResult r = src.LoadFile(path);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(src.Events().size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(src.Events()[i], events[i]) << "event " << i;
    std::filesystem::remove_all(dir);
}

TEST(InputRecorder, UnwritablePathIsAnErrorAndRecordingWithoutAFileDoesNothing) {
    const auto dir = TempDir();
    InputRecorder rec;
    // The parent directory "missing" is never created, so opening the file has to fail.
    InputScriptResult r = rec.Open((dir / "missing" / "x.jsonl").string());
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.Error().find("missing/x.jsonl: cannot create"), std::string::npos) << r.Error();
    EXPECT_FALSE(rec.IsOpen());
    rec.Record(InputEvent{});
    EXPECT_TRUE(rec.Flush().IsOk());
    EXPECT_TRUE(rec.Close().IsOk());

    // /dev/full accepts the open and fails the write: the failure reaches the caller and the log.
    if (std::filesystem::exists("/dev/full")) {
        CapturingLogSink log;
        // The same recorder opens again after the failed Open and the Close above.
        ASSERT_TRUE(rec.Open("/dev/full").IsOk());
        InputEvent e;
        e.type = InputEventType::Pause;
        // Even at 20 bytes a line this comes to 200 KB, so writes reach the device before Close.
        for (int i = 0; i < 10000; ++i) rec.Record(e);  // more than the stdio buffer holds
        EXPECT_FALSE(rec.Close().IsOk());
        // Thousands of events follow the first failed write, yet the error is logged once.
        EXPECT_EQ(log.Count(LogLevel::Error, "recording stops"), 1);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lh
