// SDL events in, engine input events out: the mouse as finger 0, several touch fingers at once with
// stable finger numbers, keys without auto-repeat, focus and pause reported once per change.
// Events are built by hand (as SDL delivers them), so no window is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlKeys.h"

namespace lh {
namespace {

// Feeds hand-built SDL_Event values to one SdlEventPump and checks the InputEvents it hands back.
// The helpers each fill in one event and pass it to Handle; the pump's callback appends what comes
// out to events_, which a test compares at the end with a list it expects. Positions come out in
// drawable pixels, so the window metrics set in the constructor decide the expected numbers.
// Resizes and quit requests are read from the pump itself. The key table test at the end needs no
// pump.
class SdlEventPumpTest : public ::testing::Test {
protected:
    SdlEventPumpTest() : pump_([this](const InputEvent& e) { events_.push_back(e); }) {
        // A 100 x 200 window drawn at twice the density: 200 x 400 pixels.
        pump_.SetWindowMetrics(100, 200, 200, 400);
        // Takes any resize the metrics above left pending, so a test that calls TakeResize sees
        // only the change it made itself. The two values are outputs and are thrown away.
        int w, h;
        (void)pump_.TakeResize(w, h);
    }

    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must be written through the member that belongs
        // to the type: motion for a move, button for a press or release. For a move the button
        // argument goes unused.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        pump_.Handle(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // SDL reports touch positions as fractions of the window from 0 to 1, not as points. With
        // the fixture's 200 x 400 pixels, (0.5, 0.75) therefore comes out as (100, 300).
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        pump_.Handle(e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        pump_.Handle(e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        pump_.Handle(e);
    }
    static InputEvent Pointer(InputEventType type, float x, float y, int finger) {
        InputEvent e;
        e.type = type;
        e.position = {x, y};
        e.finger = finger;
        return e;
    }
    static InputEvent Plain(InputEventType type) {
        InputEvent e;
        e.type = type;
        return e;
    }

    // Declared before pump_, so it is built first and destroyed last: the pump's callback writes
    // into it and must not outlive it.
    std::vector<InputEvent> events_;
    SdlEventPump pump_;
};

TEST_F(SdlEventPumpTest, MouseIsFingerZeroInDrawablePixels) {
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);  // only the primary button presses
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // made up from a touch
    // Window points double into pixels, so (10, 20) becomes (20, 40) and (30, 40) becomes (60,
    // 80). The right button and the press carrying SDL_TOUCH_MOUSEID leave no entry; a touch
    // already arrives as a finger event, and passing both on would report it twice.
    const std::vector<InputEvent> expected{
        Pointer(InputEventType::Move, 20, 40, 0),
        Pointer(InputEventType::Down, 20, 40, 0),
        Pointer(InputEventType::Move, 60, 80, 0),
        Pointer(InputEventType::Up, 60, 80, 0),
    };
    EXPECT_EQ(events_, expected);
}

TEST_F(SdlEventPumpTest, SeveralFingersTakeTheLowestFreeNumbers) {
    Finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f);   // -> 0
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);  // -> 1
    Finger(SDL_FINGERMOTION, 900, 0.5f, 0.75f);
    Finger(SDL_FINGERUP, 900, 0.5f, 0.75f);       // 0 is free again
    Finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f);        // -> 0
    Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);  // never went down: ignored
    Finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
    // SDL's ids 900, 77 and 5 become 0, 1 and 0. Finger 77 keeps number 1 after 0 is released and
    // given out again, so its Up still matches its Down.
    const std::vector<InputEvent> expected{
        Pointer(InputEventType::Down, 100, 200, 0), Pointer(InputEventType::Down, 50, 100, 1),
        Pointer(InputEventType::Move, 100, 300, 0), Pointer(InputEventType::Up, 100, 300, 0),
        Pointer(InputEventType::Down, 0, 400, 0),   Pointer(InputEventType::Up, 50, 100, 1),
    };
    EXPECT_EQ(events_, expected);
}

TEST_F(SdlEventPumpTest, MouseAndTouchShareFingerZeroWithoutStealingIt) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);  // the mouse holds 0: the finger is 1
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);  // 0 is free again
    Mouse(SDL_MOUSEMOTION, 1, 1);           // a touch holds 0: the hovering mouse stays out
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    // Of the six calls, the last two add nothing, because the second touch holds finger 0. What
    // remains is mouse Down, touch Down, mouse Up, touch Down.
    ASSERT_EQ(events_.size(), 4u);
    EXPECT_EQ(events_[1].finger, 1);
    EXPECT_EQ(events_[2].type, InputEventType::Up);
    EXPECT_EQ(events_[3].finger, 0);
    EXPECT_EQ(events_[3].type, InputEventType::Down);
}

TEST_F(SdlEventPumpTest, KeysSkipRepeatsAndUnknownKeys) {
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1);
    KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK);
    KeyEvent(SDL_KEYUP, SDLK_SPACE);
    // Four key events go in and two come out: the repeat is dropped, and caps lock has no engine
    // key (it maps to Key::None), so it is not reported at all.
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0].type, InputEventType::KeyDown);
    EXPECT_EQ(events_[0].key, Key::Space);
    EXPECT_EQ(events_[1].type, InputEventType::KeyUp);
}

TEST_F(SdlEventPumpTest, FocusPauseAndQuit) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);    // released while away: Input already let go
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // and the next press counts
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    // Built by hand because Window() only makes SDL_WINDOWEVENT events, and this one is an
    // application event with a type of its own.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;  // the same pause, seen twice
    pump_.Handle(background);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(pump_.QuitRequested());
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(pump_.QuitRequested());

    // The mouse Up after FocusLost is missing on purpose: losing focus already ended that press,
    // and a second release would have no Down to match. Minimizing and going to the background
    // give one Pause, two restores give one Resume, and closing the window only sets the quit
    // flag.
    const std::vector<InputEvent> expected{
        Pointer(InputEventType::Down, 20, 20, 0),
        Plain(InputEventType::FocusLost),
        Pointer(InputEventType::Down, 20, 20, 0),
        Plain(InputEventType::FocusGained),
        Plain(InputEventType::Pause),
        Plain(InputEventType::Resume),
    };
    EXPECT_EQ(events_, expected);
}

TEST_F(SdlEventPumpTest, ResizeScalesLaterPositions) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = 0xFFFF;  // no such window: the size comes from the event
    e.window.data1 = 50;
    e.window.data2 = 100;
    pump_.Handle(e);
    int w = 0, h = 0;
    // The event carries 50 x 100 window points; the density of 2 from the fixture still applies,
    // which makes 100 x 200 pixels. A resize is handed out once, so the second call returns false.
    ASSERT_TRUE(pump_.TakeResize(w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 200);
    EXPECT_FALSE(pump_.TakeResize(w, h));
    // The far corner of the window now lands on (100, 200); with the old metrics it would have
    // been (200, 400).
    Finger(SDL_FINGERDOWN, 3, 1.0f, 1.0f);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].position, Vector2(100, 200));
}

TEST(SdlKeys, MapsLettersDigitsAndNamedKeys) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Takes both ends of the letter, digit and function key ranges, where an off-by-one in a range
    // mapping would show. The keypad's Enter shares Key::Enter, and keys outside the engine's set,
    // such as F13 just past the last function key, give Key::None.
    const Case cases[] = {
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_SPACE, Key::Space},
        {SDLK_LEFT, Key::Left},
        {SDLK_UP, Key::Up},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_BACKQUOTE, Key::Backquote},
        {SDLK_CAPSLOCK, Key::None},
        {SDLK_F13, Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdlKeycode(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace lh
