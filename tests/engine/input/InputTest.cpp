/*
 * Tests how the static Input class turns a stream of events into the state a game polls: held
 * buttons and keys, their down and up edges, the list of touches and the pointer position.
 * BeginFrame opens a frame by clearing the edges and dropping finished touches; Apply then changes
 * the state at once, so queries see it within the same frame. Events use window coordinates with y
 * growing downwards, while queries answer with y growing upwards from the bottom edge, which makes
 * the results depend on Screen's height. All of this state is static, so the fixture resets it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace lh {
namespace {

// Every test starts from a fresh process's input on a 1080 x 1920 portrait screen.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::SetSize(1080, 1920);
    }
    // Input and Screen outlive the fixture, so a changed screen size or a held key would otherwise
    // leak into the next test.
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(1080, 1920);
    }
    // The position is in window pixels, with y measured from the top. Finger 0 is the default
    // because it drives the primary button.
    static void Pointer(InputEventType type, float x, float y, int finger = 0) {
        InputEvent e;
        e.type = type;
        e.position = {x, y};
        e.finger = finger;
        Input::Apply(e);
    }
    static void KeyEvent(InputEventType type, Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        Input::Apply(e);
    }
    static void Event(InputEventType type) {
        InputEvent e;
        e.type = type;
        Input::Apply(e);
    }
};

TEST_F(InputTest, PointerButtonHeldAcrossFramesHasOneDownAndOneUp) {
    Input::BeginFrame();
    Pointer(InputEventType::Down, 10, 20);
    EXPECT_TRUE(Input::GetPointerButton());
    EXPECT_TRUE(Input::GetPointerButtonDown());
    EXPECT_FALSE(Input::GetPointerButtonUp());

    // A new frame clears the edge but not the held state, and no further event is needed to keep
    // the button down.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerButton());
    EXPECT_FALSE(Input::GetPointerButtonDown());

    Input::BeginFrame();
    Pointer(InputEventType::Up, 10, 20);
    EXPECT_FALSE(Input::GetPointerButton());
    EXPECT_TRUE(Input::GetPointerButtonUp());
    EXPECT_FALSE(Input::GetPointerButtonDown());

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerButton() || Input::GetPointerButtonDown() || Input::GetPointerButtonUp());
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillReportsBothEdges) {
    Input::BeginFrame();
    Pointer(InputEventType::Down, 100, 100);
    Pointer(InputEventType::Up, 100, 100);
    KeyEvent(InputEventType::KeyDown, Key::Space);
    KeyEvent(InputEventType::KeyUp, Key::Space);
    // Edges are kept apart from the held state. Deriving them by comparing the state at frame ends
    // would miss this tap, since the button is up at both.
    EXPECT_TRUE(Input::GetPointerButtonDown());
    EXPECT_TRUE(Input::GetPointerButtonUp());
    EXPECT_FALSE(Input::GetPointerButton());
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    // The tap is also visible as a touch that ended this frame, then it is gone.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touch(0).phase, TouchPhase::Ended);

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerButtonDown() || Input::GetPointerButtonUp());
    EXPECT_FALSE(Input::GetKeyDown(Key::Space) || Input::GetKeyUp(Key::Space));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, DownUpDownInOneFrameListsTheEndedTapBeforeTheNewTouch) {
    // The ended touch can come from two states: already listed since an earlier frame, or begun in
    // this one. Both must give the same list.
    for (bool heldBefore : {false, true}) {
        SCOPED_TRACE(heldBefore ? "finger held since the frame before" : "whole tap within the frame");
        Input::Reset();
        Input::BeginFrame();
        if (heldBefore) {
            Pointer(InputEventType::Down, 1, 1);
            // This clears the first press's edge, so the down edge checked below can come only
            // from the second press.
            Input::BeginFrame();
        } else {
            Pointer(InputEventType::Down, 1, 1);
        }
        Pointer(InputEventType::Up, 2, 2);
        Pointer(InputEventType::Down, 5, 5);
        Pointer(InputEventType::Move, 6, 6);  // goes to the new touch, not the ended one
        EXPECT_TRUE(Input::GetPointerButton());
        EXPECT_TRUE(Input::GetPointerButtonDown());
        EXPECT_TRUE(Input::GetPointerButtonUp());
        // Both entries belong to finger 0, so a finger id is not unique within a frame's list; the
        // phase tells them apart.
        ASSERT_EQ(Input::TouchCount(), 2);
        EXPECT_EQ(Input::Touch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::Touch(0).position, Input::WindowToScreen({2, 2}));
        EXPECT_EQ(Input::Touch(1).phase, TouchPhase::Began);
        EXPECT_EQ(Input::Touch(1).position, Input::WindowToScreen({6, 6}));

        // The ended entry goes, and the remaining touch turns from Began to Stationary because
        // nothing moved it.
        Input::BeginFrame();
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::Touch(0).phase, TouchPhase::Stationary);
    }
}

TEST_F(InputTest, KeysHeldRepeatsAndUnmatchedReleases) {
    Input::BeginFrame();
    KeyEvent(InputEventType::KeyDown, Key::D);
    EXPECT_TRUE(Input::GetKey(Key::D));
    EXPECT_TRUE(Input::GetKeyDown(Key::D));
    EXPECT_FALSE(Input::GetKey(Key::E));

    // The platform's auto-repeat sends more downs for a held key: no new edge.
    Input::BeginFrame();
    KeyEvent(InputEventType::KeyDown, Key::D);
    EXPECT_TRUE(Input::GetKey(Key::D));
    EXPECT_FALSE(Input::GetKeyDown(Key::D));

    // A release of a key that was never pressed here is no edge either.
    KeyEvent(InputEventType::KeyUp, Key::Escape);
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));

    // None stands for no key, so an event carrying it must leave no state behind.
    KeyEvent(InputEventType::KeyDown, Key::None);
    EXPECT_FALSE(Input::GetKey(Key::None));
    EXPECT_FALSE(Input::GetKeyDown(Key::None));
}

TEST_F(InputTest, ThreeFingersAreThreeTouchesInArrivalOrder) {
    Input::BeginFrame();
    Pointer(InputEventType::Down, 100, 1800, 0);
    Pointer(InputEventType::Down, 500, 1000, 1);
    Pointer(InputEventType::Down, 900, 200, 2);
    ASSERT_EQ(Input::TouchCount(), 3);
    // Window y 1800 on a 1920-pixel screen is 120 pixels above the bottom edge.
    const Vector2 expected[] = {{100, 120}, {500, 920}, {900, 1720}};
    // Finger ids match the indices here only because the fingers arrived in the order 0, 1, 2 and
    // none has left.
    for (int i = 0; i < 3; ++i) {
        TouchState t = Input::Touch(i);
        EXPECT_EQ(t.fingerId, i);
        EXPECT_EQ(t.position, expected[i]);
        EXPECT_EQ(t.phase, TouchPhase::Began);
    }

    Input::BeginFrame();
    // In screen coordinates the finger goes from (500, 920) to (510, 930) and then (530, 940);
    // window y falls while screen y rises.
    Pointer(InputEventType::Move, 510, 990, 1);
    Pointer(InputEventType::Move, 530, 980, 1);
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::Touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::Touch(1).phase, TouchPhase::Moved);
    // Two moves in one frame add up: (500, 920) -> (530, 940).
    EXPECT_EQ(Input::Touch(1).deltaPosition, Vector2(30, 20));
    EXPECT_EQ(Input::Touch(2).deltaPosition, Vector2(0, 0));

    Input::BeginFrame();
    Pointer(InputEventType::Up, 100, 1800, 0);
    // A lifted finger stays in the list for the rest of its frame, so that code polling touches
    // can see it end.
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::Touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetPointerButtonUp());

    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Removing finger 0 closes the gap and shifts the others down. Code that follows a finger
    // across frames must go by fingerId, not by index.
    EXPECT_EQ(Input::Touch(0).fingerId, 1);
    EXPECT_EQ(Input::Touch(1).fingerId, 2);
    // The movement belongs to one frame: finger 1 has not moved in this one, so its delta is back
    // to zero.
    EXPECT_EQ(Input::Touch(0).deltaPosition, Vector2(0, 0));
    // Only finger 0 drives the primary button.
    EXPECT_FALSE(Input::GetPointerButton());
}

TEST_F(InputTest, PointerPositionIsBottomLeftOriginAndFollowsHover) {
    // With a height of 1280, window y 0 becomes 1280 and window y 1280 becomes 0. A height other
    // than the fixture's 1920 shows that the current size is used.
    Screen::SetSize(720, 1280);
    // No finger is down, so the move updates the pointer without creating a touch or pressing the
    // button.
    Pointer(InputEventType::Move, 100, 0);  // hovering mouse at the top edge
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 1280));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetPointerButton());

    Pointer(InputEventType::Move, 700, 1280);
    EXPECT_EQ(Input::PointerPosition(), Vector2(700, 0));

    // Other fingers never move the primary pointer.
    Pointer(InputEventType::Down, 5, 5, 3);
    EXPECT_EQ(Input::PointerPosition(), Vector2(700, 0));

    // The two conversions undo each other: 1280 - 1000 = 280 and 1280 - 280 = 1000.
    EXPECT_EQ(Input::WindowToScreen({540, 1000}), Vector2(540, 280));
    EXPECT_EQ(Input::ScreenToWindow({540, 280}), Vector2(540, 1000));
}

TEST_F(InputTest, FocusLossAndPauseReleaseEverythingHeld) {
    for (InputEventType away : {InputEventType::FocusLost, InputEventType::Pause}) {
        SCOPED_TRACE(InputEventTypeName(away));
        Input::Reset();
        Input::BeginFrame();
        KeyEvent(InputEventType::KeyDown, Key::Left);
        Pointer(InputEventType::Down, 10, 10, 0);
        Pointer(InputEventType::Down, 20, 20, 1);

        // The presses get a frame of their own, so what is checked next comes from the loss of
        // focus alone.
        Input::BeginFrame();
        Event(away);
        EXPECT_FALSE(Input::GetKey(Key::Left));
        // Held keys and the button get a normal up edge, so code waiting for a release is not left
        // hanging. Touches end as Canceled instead of Ended, which lets a game tell an
        // interruption from a real lift.
        EXPECT_TRUE(Input::GetKeyUp(Key::Left));
        EXPECT_FALSE(Input::GetPointerButton());
        EXPECT_TRUE(Input::GetPointerButtonUp());
        ASSERT_EQ(Input::TouchCount(), 2);
        EXPECT_EQ(Input::Touch(0).phase, TouchPhase::Canceled);
        EXPECT_EQ(Input::Touch(1).phase, TouchPhase::Canceled);

        // The releases the platform may send once the window is back find nothing to release.
        Input::BeginFrame();
        Event(InputEventType::FocusGained);
        // The key and finger were released when focus went, so a second release must not produce
        // another edge or touch.
        KeyEvent(InputEventType::KeyUp, Key::Left);
        Pointer(InputEventType::Up, 10, 10, 0);
        EXPECT_EQ(Input::TouchCount(), 0);
        EXPECT_FALSE(Input::GetKeyUp(Key::Left));
        EXPECT_FALSE(Input::GetPointerButtonUp());
    }
}

TEST_F(InputTest, MisuseAndOverflowAreReportedNotFatal) {
    CapturingLogSink log;
    // No touch exists yet, so index 0 is already out of range. The caller gets a placeholder with
    // finger -1 and an error in the log.
    TouchState none = Input::Touch(0);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(log.Count(LogLevel::Error, "out of range"), 1);

    Input::BeginFrame();
    // The loop sends one finger more than fits: 0 to 15 fill the list, and finger 16 is turned
    // away with a warning.
    for (int f = 0; f <= Input::kMaxTouches; ++f) Pointer(InputEventType::Down, 1, 1, f);
    EXPECT_EQ(Input::TouchCount(), Input::kMaxTouches);
    EXPECT_EQ(log.Count(LogLevel::Warning, "finger 16 is ignored"), 1);
    // Once a finger lifts and its touch is dropped, a new finger fits again.
    Pointer(InputEventType::Up, 1, 1, 3);
    // The lifted finger holds its place until this call, so a new finger sent before it would
    // still find the list full.
    Input::BeginFrame();
    // Finger 40 is above kMaxTouches, which shows that the limit applies to touches at one time,
    // not to the id.
    Pointer(InputEventType::Down, 1, 1, 40);
    EXPECT_EQ(Input::TouchCount(), Input::kMaxTouches);
    // The gap left by finger 3 was closed, so the new touch is last in the list.
    EXPECT_EQ(Input::Touch(Input::kMaxTouches - 1).fingerId, 40);

    // The list is full again here, yet the warning must name the negative id as the reason.
    Pointer(InputEventType::Down, 1, 1, -2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "negative finger"), 1);
}

}  // namespace
}  // namespace lh
