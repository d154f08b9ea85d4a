#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/EngineEndReset.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// What the resets below do when RunAll reaches them; nothing unless a test asks.
enum class Misstep { None, ThrowStd, ThrowOther, Register };
Misstep g_misstep = Misstep::None;
int g_before = 0, g_after = 0, g_late = 0;

void CountLate() { ++g_late; }

const EngineEndReset kBefore{[] { ++g_before; }};
const EngineEndReset kMisstep{[] {
    switch (g_misstep) {
        case Misstep::None:
            break;
        case Misstep::ThrowStd:
            throw std::runtime_error("broken reset");
        case Misstep::ThrowOther:
            throw 42;
        case Misstep::Register:
            // Enough registrations that the list must grow under the running loop.
            g_misstep = Misstep::None;
            for (int i = 0; i < 100; ++i) EngineEndReset late{&CountLate};
            break;
    }
}};
const EngineEndReset kAfter{[] { ++g_after; }};

TEST(EngineEndReset, AResetThatThrowsIsLoggedAndTheOthersStillRun) {
    for (Misstep m : {Misstep::ThrowStd, Misstep::ThrowOther}) {
        g_misstep = m;
        g_before = g_after = 0;
        CapturingLogSink log;
        EngineEndReset::RunAll();  // the last engine's destructor: nothing may leave it
        EXPECT_EQ(g_before, 1);
        EXPECT_EQ(g_after, 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "A reset of process-wide state at engine end threw"), 1);
    }
    g_misstep = Misstep::None;
}

TEST(EngineEndReset, ARegistrationMadeDuringTheResetsIsKeptAndRuns) {
    const int count = EngineEndReset::Count();
    g_misstep = Misstep::Register;
    g_before = g_after = g_late = 0;
    EngineEndReset::RunAll();
    EXPECT_EQ(g_before, 1);
    EXPECT_EQ(g_after, 1);
    EXPECT_EQ(EngineEndReset::Count(), count + 100);
    g_late = 0;
    EngineEndReset::RunAll();
    EXPECT_EQ(g_late, 100) << "from the next engine end on, each once";
}

// Two engines alive at once, destroyed in either order: the resets run once, when the last goes,
// and the survivor is current in between.
TEST(EngineEndReset, OverlappingEnginesResetOnceWhenTheLastGoesInEitherOrder) {
    test::TempDir temp;
    for (bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "the older engine goes first" : "the newer engine goes first");
        EngineConfig config;
        config.contentDir = temp.Path() + "/content";
        config.saveDir = temp.Path() + "/older";
        auto older = std::make_unique<Engine>(config);
        config.saveDir = temp.Path() + "/newer";
        auto newer = std::make_unique<Engine>(config);
        g_before = 0;
        (olderFirst ? older : newer).reset();
        EXPECT_EQ(g_before, 0);
        Engine* survivor = older ? older.get() : newer.get();
        EXPECT_EQ(Engine::Current(), survivor);
        older.reset();
        newer.reset();
        EXPECT_EQ(g_before, 1);
        EXPECT_EQ(Engine::Current(), nullptr);
    }
}

}  // namespace
}  // namespace lh
