/*
 * Loads input scripts of one JSON object per line into ScriptedInputSource and checks the events
 * that come out. The first tests cover sorting, lookup by frame and the read position that
 * TakeUpTo moves forward and Rewind sets back. The next ones cover failed loads, from text and
 * from disk, which must name the source and leave the source object empty. The last test passes
 * the events on to Input, whose state is shared by the whole process and is therefore reset before
 * and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace lh {
namespace {

// Builds a path in a temporary folder named after the running suite and test, so two tests do not
// share files. It must be called from inside a running test, because current_test_info() is null
// outside one. The folder is created here, the file is not.
std::filesystem::path TempFile(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("longhand_input_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The three builders set just the fields their kind of event carries and leave the others at the
// defaults of InputEvent. Whole events are compared with ==, so a parser that filled in an
// unrelated field would fail the comparison.
InputEvent PointerAt(int64_t frame, InputEventType type, float x, float y, int finger) {
    InputEvent e;
    e.frame = frame;
    e.type = type;
    e.position = {x, y};
    e.finger = finger;
    return e;
}

InputEvent KeyAt(int64_t frame, InputEventType type, Key key) {
    InputEvent e;
    e.frame = frame;
    e.type = type;
    e.key = key;
    return e;
}

InputEvent PlainAt(int64_t frame, InputEventType type) {
    InputEvent e;
    e.frame = frame;
    e.type = type;
    return e;
}

TEST(ScriptedInputSource, ParsesEveryTypeSortedByFrameKeepingFileOrderWithinAFrame) {
    // Out of frame order, with blank lines, a CRLF line and a byte-order mark.
    const std::string text =
        "\xEF\xBB\xBF{\"frame\": 120, \"type\": \"down\", \"x\": 540, \"y\": 1500, \"finger\": 0}\n"
        "{\"frame\": 7, \"type\": \"key_down\", \"key\": \"space\"}\r\n"
        "\n"
        "   \n"
        "{\"type\": \"move\", \"frame\": 120, \"x\": 541.5, \"y\": 1490}\n"
        "{\"frame\": 7, \"type\": \"key_up\", \"key\": \"D\"}\n"
        "{\"frame\": 130, \"type\": \"up\", \"x\": 600, \"y\": 1400, \"finger\": 2}\n"
        "{\"frame\": 0, \"type\": \"focus_lost\"}\n"
        "{\"frame\": 200, \"type\": \"focus_gained\"}\n"
        "{\"frame\": 200, \"type\": \"pause\"}\n"
        "{\"frame\": 201, \"type\": \"resume\"}";
    ScriptedInputSource src;
    InputScriptResult r = src.LoadText(text, "session.jsonl");
    ASSERT_TRUE(r.IsOk()) << r.Error();

    // Frame 120 comes first in the text but fourth here, after frames 0, 7 and 7. Events of equal
    // frame keep their order in the text: key_down before key_up at 7, down before move at 120,
    // focus_gained before pause at 200. A sort that is not stable could swap these pairs.
    const std::vector<InputEvent> expected = {
        PlainAt(0, InputEventType::FocusLost),
        KeyAt(7, InputEventType::KeyDown, Key::Space),
        KeyAt(7, InputEventType::KeyUp, Key::D),
        PointerAt(120, InputEventType::Down, 540, 1500, 0),
        PointerAt(120, InputEventType::Move, 541.5f, 1490, 0),  // finger defaults to 0
        PointerAt(130, InputEventType::Up, 600, 1400, 2),
        PlainAt(200, InputEventType::FocusGained),
        PlainAt(200, InputEventType::Pause),
        PlainAt(201, InputEventType::Resume),
    };
    // The sizes must match before the loop, which indexes both lists.
    ASSERT_EQ(src.Events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(src.Events()[i], expected[i]) << "event " << i;
    EXPECT_EQ(src.LastFrame(), 201);

    auto f120 = src.EventsForFrame(120);
    ASSERT_EQ(f120.size(), 2u);
    EXPECT_EQ(f120[0].type, InputEventType::Down);
    EXPECT_EQ(f120[1].type, InputEventType::Move);
    // A frame in a gap between events, one before the first and one after the last all give an
    // empty result, not an error.
    EXPECT_TRUE(src.EventsForFrame(121).empty());
    EXPECT_TRUE(src.EventsForFrame(-1).empty());
    EXPECT_TRUE(src.EventsForFrame(1000).empty());
}

TEST(ScriptedInputSource, TakeUpToDeliversEachEventOnceIncludingFrameZeroAndSkippedFrames) {
    ScriptedInputSource src;
    ASSERT_TRUE(
        src.LoadText("{\"frame\":0,\"type\":\"focus_gained\"}\n"
                     "{\"frame\":1,\"type\":\"key_down\",\"key\":\"a\"}\n"
                     "{\"frame\":3,\"type\":\"key_up\",\"key\":\"a\"}\n"
                     "{\"frame\":5,\"type\":\"key_down\",\"key\":\"b\"}\n",
                     "t").IsOk());
    // The bound is inclusive, and the call moves the read position past what it returns. That is
    // why the same call gives nothing the second time.
    EXPECT_EQ(src.TakeUpTo(1).size(), 2u);  // frame 0 and frame 1
    EXPECT_TRUE(src.TakeUpTo(1).empty());
    EXPECT_TRUE(src.TakeUpTo(2).empty());
    // Both waiting events arrive in one call and keep the frame numbers from the script, 3 and 5,
    // rather than taking on the 9 that was asked for.
    auto later = src.TakeUpTo(9);  // the loop skipped frames 3 to 8
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].frame, 3);
    EXPECT_EQ(later[1].frame, 5);
    EXPECT_TRUE(src.IsFinished());
    // Rewinding makes the events deliverable again without a new load. The bound of 0 then lets
    // through the frame 0 event alone.
    src.Rewind();
    EXPECT_FALSE(src.IsFinished());
    EXPECT_EQ(src.TakeUpTo(0).size(), 1u);
}

TEST(ScriptedInputSource, MalformedLineNamesItsLineAndLeavesNothingToRun) {
    const std::string good = "{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n";
    struct Case {
        // May hold more than one line: the last case joins two with a newline, and its error falls
        // on the second of them.
        std::string badLine;
        int line;  // where the bad line lands: after `good` and a blank line
        // A part of the message that must occur somewhere after the file and line prefix.
        const char* says;
    };
    // Some values fail for different reasons although they look alike. 1e400 is too large for a
    // double, so reading the number fails, while 1e300 fits a double but not a float, so the check
    // of the field fails. 18446744073709551615 is 2 to the power 64 minus 1, beyond a signed
    // 64-bit frame number. The "frame" lines near the end are not input events: they need a delta,
    // take width and height as a pair, and may occur once per frame number.
    const Case cases[] = {
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1", 3, "not valid JSON"},
        {"{\"frame\": 2} {\"frame\": 3}", 3, "not valid JSON"},
        {"[1, 2]", 3, "expected a JSON object"},
        {"{\"frame\": 2, \"type\": \"tap\"}", 3, "unknown event type \"tap\""},
        {"{\"frame\": 2, \"type\": 3}", 3, "\"type\" must be a string"},
        {"{\"frame\": 2}", 3, "missing field \"type\""},
        {"{\"type\": \"pause\"}", 3, "missing field \"frame\""},
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1}", 3, "missing field \"y\""},
        {"{\"frame\": 2, \"type\": \"key_down\"}", 3, "missing field \"key\""},
        {"{\"frame\": -1, \"type\": \"pause\"}", 3, "\"frame\" must be an integer from 0"},
        {"{\"frame\": 2.5, \"type\": \"pause\"}", 3, "\"frame\" must be an integer"},
        {"{\"frame\": \"2\", \"type\": \"pause\"}", 3, "\"frame\" must be an integer"},
        {"{\"frame\": 18446744073709551615, \"type\": \"pause\"}", 3, "\"frame\" must be an integer"},
        {"{\"frame\": 2, \"type\": \"key_up\", \"key\": \"spacebar\"}", 3, "unknown key \"spacebar\""},
        {"{\"frame\": 2, \"type\": \"key_up\", \"key\": 32}", 3, "\"key\" must be a string"},
        {"{\"frame\": 2, \"type\": \"down\", \"x\": \"1\", \"y\": 2}", 3, "\"x\" must be a finite number"},
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1, \"y\": 1e400}", 3, "a number is out of range"},
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1, \"y\": 1e300}", 3, "\"y\" must be a finite number"},
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1, \"y\": 2, \"finger\": -1}", 3,
         "\"finger\" must be an integer"},
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1, \"y\": 2, \"finger\": 1.5}", 3,
         "\"finger\" must be an integer"},
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1, \"y\": 2, \"fnger\": 1}", 3,
         "field \"fnger\" does not belong"},
        {"{\"frame\": 2, \"type\": \"pause\", \"key\": \"a\"}", 3,
         "field \"key\" does not belong to a \"pause\""},
        {"{\"frame\": 2, \"type\": \"key_down\", \"key\": \"a\", \"x\": 1}", 3,
         "field \"x\" does not belong"},
        {"{\"frame\": 2, \"type\": \"frame\"}", 3, "missing field \"delta\""},
        {"{\"frame\": 2, \"type\": \"frame\", \"delta\": -0.1}", 3, "\"delta\" must be a finite number"},
        {"{\"frame\": 2, \"type\": \"frame\", \"delta\": \"1\"}", 3, "\"delta\" must be a finite number"},
        {"{\"frame\": 2, \"type\": \"frame\", \"delta\": 0.1, \"width\": 5}", 3, "both \"width\" and"},
        {"{\"frame\": 2, \"type\": \"frame\", \"delta\": 0.1, \"width\": 0, \"height\": 5}", 3,
         "\"width\" must be an integer from 1"},
        {"{\"frame\": 2, \"type\": \"frame\", \"delta\": 0.1, \"x\": 1}", 3,
         "field \"x\" does not belong to a \"frame\" line"},
        {"{\"frame\": 1, \"type\": \"frame\", \"delta\": 0.1}\n{\"frame\": 1, \"type\": \"frame\", \"delta\": 0.2}",
         4, "frame 1 already has a frame line (line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badLine);
        ScriptedInputSource src;
        // A good script loaded before must not survive a failed load either.
        ASSERT_TRUE(src.LoadText(good, "before.jsonl").IsOk());
        InputScriptResult r = src.LoadText(good + "\n" + c.badLine + "\n" + good, "s.jsonl");
        ASSERT_FALSE(r.IsOk());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the prefix, such as "s.jsonl:3: ".
        EXPECT_EQ(r.Error().rfind("s.jsonl:" + std::to_string(c.line) + ": ", 0), 0u) << r.Error();
        EXPECT_NE(r.Error().find(c.says), std::string::npos) << r.Error();
        EXPECT_TRUE(src.Events().empty());
        EXPECT_TRUE(src.Frames().empty());
        EXPECT_TRUE(src.TakeUpTo(1000).empty());
    }
}

TEST(ScriptedInputSource, LoadFileReadsAFileAndNamesAMissingOne) {
    const auto path = TempFile("script.jsonl");
    {
        // The inner scope closes the stream, so the text is on disk before LoadFile opens it.
        std::ofstream out(path);
        out << "{\"frame\": 4, \"type\": \"key_down\", \"key\": \"escape\"}\n"
            << "{\"frame\": 4, \"type\": \"tap\"}\n";
    }
    ScriptedInputSource src;
    InputScriptResult bad = src.LoadFile(path.string());
    ASSERT_FALSE(bad.IsOk());
    EXPECT_EQ(bad.Error().rfind(path.string() + ":2: unknown event type", 0), 0u) << bad.Error();

    {
        // Opening the stream again truncates the file, which leaves one valid line.
        std::ofstream out(path);
        out << "{\"frame\": 4, \"type\": \"key_down\", \"key\": \"escape\"}\n";
    }
    InputScriptResult ok = src.LoadFile(path.string());
    ASSERT_TRUE(ok.IsOk()) << ok.Error();
    ASSERT_EQ(src.Events().size(), 1u);
    EXPECT_EQ(src.Events()[0].key, Key::Escape);

    const std::string missing = (path.parent_path() / "nope.jsonl").string();
    InputScriptResult none = src.LoadFile(missing);
    ASSERT_FALSE(none.IsOk());
    EXPECT_NE(none.Error().find(missing + ": cannot open"), std::string::npos) << none.Error();
    // The event loaded just before is gone: a file that cannot be opened clears the source just as
    // a malformed one does.
    EXPECT_TRUE(src.Events().empty());

    // A folder opens as a stream on some systems and reads as nothing: that is not an empty script.
    ASSERT_TRUE(src.LoadFile(path.string()).IsOk());
    const std::string folder = path.parent_path().string();
    InputScriptResult dir = src.LoadFile(folder);
    ASSERT_FALSE(dir.IsOk());
    EXPECT_EQ(dir.Error(), folder + ": is a folder, not an input script");
    EXPECT_TRUE(src.Events().empty());
    std::filesystem::remove_all(path.parent_path());
}

// A replayed session drives Input exactly as the engine loop would: BeginFrame, then the frame's
// events. Three fingers and a D press land on the frames the script names.
TEST(ScriptedInputSource, ReplayedScriptDrivesInputFrameByFrame) {
    // The height matters for the last check: scripts count y from the top, Input from the bottom,
    // so y 1900 on a screen of 1920 becomes 20.
    Screen::SetSize(1080, 1920);
    Input::Reset();
    ScriptedInputSource src;
    ASSERT_TRUE(
        src.LoadText("{\"frame\":2,\"type\":\"down\",\"x\":100,\"y\":1900,\"finger\":0}\n"
                     "{\"frame\":2,\"type\":\"down\",\"x\":200,\"y\":1900,\"finger\":1}\n"
                     "{\"frame\":3,\"type\":\"down\",\"x\":300,\"y\":1900,\"finger\":2}\n"
                     "{\"frame\":4,\"type\":\"up\",\"x\":300,\"y\":1900,\"finger\":2}\n"
                     "{\"frame\":5,\"type\":\"key_down\",\"key\":\"d\"}\n",
                     "replay").IsOk());
    struct Seen {
        // Fingers listed in this frame, including one that was lifted during it.
        int touches;
        bool pointerDown, keyD, keyDDown;
    };
    // pointerDown is true in frame 2 alone: the third finger landing in frame 3 is not a new
    // pointer press. The key shows as held in frames 5 and 6 but as newly pressed in 5.
    const Seen expected[] = {
        {0, false, false, false},  // frame 1
        {2, true, false, false},   // frame 2
        {3, false, false, false},  // frame 3
        {3, false, false, false},  // frame 4: finger 2 ended this frame, still listed
        {2, false, true, true},    // frame 5
        {2, false, true, false},   // frame 6
    };
    for (int64_t frame = 1; frame <= 6; ++frame) {
        // This has to come before the frame's events. It ends what lasts for one frame, such as
        // the new press of D and the lifted finger; called after Apply, it would wipe out what the
        // events had just set.
        Input::BeginFrame();
        for (const InputEvent& e : src.TakeUpTo(frame)) Input::Apply(e);
        // Frames count from 1 and the array from 0.
        const Seen& want = expected[frame - 1];
        EXPECT_EQ(Input::TouchCount(), want.touches) << "frame " << frame;
        EXPECT_EQ(Input::GetPointerButtonDown(), want.pointerDown) << "frame " << frame;
        EXPECT_EQ(Input::GetKey(Key::D), want.keyD) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyDown(Key::D), want.keyDDown) << "frame " << frame;
    }
    // The pointer is still where finger 0 went down, at x 100; the later fingers did not move it.
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 20));
    Input::Reset();
}

}  // namespace
}  // namespace lh
