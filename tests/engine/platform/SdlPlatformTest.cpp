// The windowed platform on SDL's offscreen driver: what it installs while open and how it paces.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/SdlPlatform.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Opens a small SdlPlatform without audio on top of the engine fixture and checks the frame rate
// it aims for and the haptics backend it swaps in. Both tests depend on the platform's lifetime:
// closing it, by reset or at the end of a scope, must undo what opening it installed.
class SdlPlatformTest : public test::EngineFixture {
protected:
    std::unique_ptr<SdlPlatform> Open(bool pace = true) {
        // The final 0 keeps a driver already chosen in the environment, so the tests can also run
        // on a real display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        PlatformSettings ps;
        ps.window.width = 64;
        ps.window.height = 64;
        ps.audio = false;
        ps.pace = pace;
        PlatformResult error;
        auto platform = SdlPlatform::Open(GetEngine(), ps, error);
        EXPECT_TRUE(platform) << error.Error();
        return platform;
    }
    void TearDown() override {
        // The target is global to the application, and a 30 left behind would break the next
        // test's check that none is set.
        Application::SetTargetFrameRate(-1);
        EngineFixture::TearDown();
    }
};

TEST_F(SdlPlatformTest, PacesToSixtyFramesPerSecondUnlessTheGameSetsATarget) {
    auto platform = Open();
    ASSERT_TRUE(platform);
    ASSERT_LE(Application::TargetFrameRate(), 0) << "no target set: the offscreen driver has no vsync either";
    EXPECT_EQ(platform->FrameRateTarget(), 60);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(platform->FrameRateTarget(), 30);
    // Closes the first platform before the second opens, so the two never overlap.
    platform.reset();
    auto unpaced = Open(false);
    ASSERT_TRUE(unpaced);
    EXPECT_EQ(unpaced->FrameRateTarget(), 0);
}

TEST_F(SdlPlatformTest, InstallsControllerRumbleAsTheHapticsBackendWhileOpen) {
    IHapticsBackend& before = Haptics::Backend();
    {
        auto platform = Open();
        ASSERT_TRUE(platform);
        EXPECT_NE(dynamic_cast<SdlRumbleHaptics*>(&Haptics::Backend()), nullptr);
        Haptics::Vibrate();  // no controller here: a quiet no-op
    }
    EXPECT_EQ(&Haptics::Backend(), &before) << "the backend from before comes back";
}

}  // namespace
}  // namespace lh
