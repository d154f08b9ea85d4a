#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/EngineEndReset.h"
#include "engine/core/Log.h"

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
    case Misstep::None: break;
    case Misstep::ThrowStd: throw std::runtime_error("broken reset");
    case Misstep::ThrowOther: throw 42;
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

}  // namespace
}  // namespace lh
