/*
 * Installs an assert handler that records the failure and throws, then checks that LH_ASSERT and
 * an internal engine invariant both reach it.
 */
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/scene/World.h"

namespace lh {
namespace {

std::string g_seen;

[[noreturn]] void Throw(std::string_view expression, std::string_view file, int line) {
    g_seen = std::string(expression) + "@" + std::string(file) + ":" + std::to_string(line);
    throw std::logic_error(g_seen);
}

TEST(Assert, AnInstalledHookSeesTheFailedInvariantAndCanStopTheAbort) {
    AssertHandler previous = SetAssertHandler(&Throw);
    EXPECT_NO_THROW(LH_ASSERT(1 + 1 == 2));
    // Must stay directly above the failing assert, since the + 1 counts to that line.
    const int line = __LINE__ + 1;
    EXPECT_THROW(LH_ASSERT(2 + 2 == 5), std::logic_error);
    EXPECT_EQ(g_seen, "2 + 2 == 5@" + std::string(__FILE__) + ":" + std::to_string(line));

    // An internal invariant of the engine reaches the same hook.
    ASSERT_FALSE(World::HasCurrent());
    EXPECT_THROW(World::Current(), std::logic_error);
    EXPECT_NE(g_seen.find("g_current != nullptr"), std::string::npos) << g_seen;
    // Puts the earlier handler back for later tests; the call returns the one it replaces.
    EXPECT_EQ(SetAssertHandler(previous), &Throw);
}

}  // namespace
}  // namespace lh
