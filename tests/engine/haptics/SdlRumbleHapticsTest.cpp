// The desktop rumble backend against SDL's virtual controller, whose rumble callback shows exactly
// what reached the motors. Time comes from a test clock, so patterns are stepped without waiting.
// The browser build has no game controllers to rumble.
#ifndef __EMSCRIPTEN__
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/haptics/HapticPattern.h"
#include "engine/platform/SdlRumbleHaptics.h"

namespace lh {
namespace {

uint64_t g_nowMs = 0;
uint64_t TestClock() { return g_nowMs; }

std::vector<std::pair<Uint16, Uint16>> g_motors;
int SDLCALL RecordRumble(void*, Uint16 low, Uint16 high) {
    g_motors.emplace_back(low, high);
    return 0;
}

// Keeps SDL's joystick support up for the test so the virtual device stays attached while the
// backend starts and stops the controller subsystem.
class SdlRumbleHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nowMs = 0;
        g_motors.clear();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void AttachController(bool withRumble) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        if (withRumble) desc.Rumble = RecordRumble;
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(deviceIndex_));
    }
    static Uint16 Level(float intensity) { return static_cast<Uint16>(intensity * 65535.0f + 0.5f); }

    int deviceIndex_ = -1;
};

TEST_F(SdlRumbleHapticsTest, WithoutAControllerEverythingIsAQuietNoOp) {
    CapturingLogSink log;
    SdlRumbleHaptics haptics(TestClock);
    EXPECT_FALSE(haptics.HasController());
    haptics.Play(HapticPreset::Success, HapticPatternFor(HapticPreset::Success));
    haptics.Vibrate();
    g_nowMs = 1000;
    haptics.Update();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SdlRumbleHapticsTest, PlaysAPatternPulseByPulseOnTheControllersMotors) {
    AttachController(true);
    SdlRumbleHaptics haptics(TestClock);
    ASSERT_TRUE(haptics.HasController());

    // Success: 25 ms at 0.5, 70 ms pause, 40 ms at 1.0.
    g_nowMs = 500;
    haptics.Play(HapticPreset::Success, HapticPatternFor(HapticPreset::Success));
    ASSERT_EQ(g_motors.size(), 1u);
    EXPECT_EQ(g_motors[0], std::make_pair(Level(0.5f), Level(0.5f)));
    g_nowMs = 516;
    haptics.Update();
    EXPECT_EQ(g_motors.size(), 1u);
    g_nowMs = 533;
    haptics.Update();
    ASSERT_EQ(g_motors.size(), 2u);
    EXPECT_EQ(g_motors[1], std::make_pair(Uint16{0}, Uint16{0}));
    g_nowMs = 600;
    haptics.Update();
    ASSERT_EQ(g_motors.size(), 3u);
    EXPECT_EQ(g_motors[2], std::make_pair(Uint16{65535}, Uint16{65535}));
    // The pattern is over at 635 ms: the motors are stopped even though nobody pumps SDL's events.
    g_nowMs = 650;
    haptics.Update();
    ASSERT_EQ(g_motors.size(), 4u);
    EXPECT_EQ(g_motors[3], std::make_pair(Uint16{0}, Uint16{0}));
    haptics.Update();
    EXPECT_EQ(g_motors.size(), 4u);

    // The plain vibration is full strength for its documented length.
    haptics.Vibrate();
    ASSERT_EQ(g_motors.size(), 5u);
    EXPECT_EQ(g_motors[4], std::make_pair(Uint16{65535}, Uint16{65535}));
    g_nowMs += SdlRumbleHaptics::kVibrateMs - 1;
    haptics.Update();
    EXPECT_EQ(g_motors.size(), 5u);
    g_nowMs += 1;
    haptics.Update();
    EXPECT_EQ(g_motors.size(), 6u);
}

TEST_F(SdlRumbleHapticsTest, PicksUpAControllerPluggedInLaterAndToleratesOneWithoutMotors) {
    SdlRumbleHaptics haptics(TestClock);
    EXPECT_FALSE(haptics.HasController());
    AttachController(false);
    CapturingLogSink log;
    haptics.Play(HapticPreset::RigidImpact, HapticPatternFor(HapticPreset::RigidImpact));
    EXPECT_TRUE(haptics.HasController());
    haptics.Vibrate();
    g_nowMs = 1000;
    haptics.Update();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace lh

#endif  // __EMSCRIPTEN__
