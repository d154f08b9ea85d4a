/*
 * Checks a callable wrapper that keeps its target inside itself. One test follows a capture that
 * counts its live instances through copy, move, reset, self-assignment and scope exit; the others
 * cover which targets are accepted and how large they may be. The live count is static, so it is
 * shared by all wrappers and must start from zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/tween/InplaceFunction.h"

namespace lh {
namespace {

/// Counts its live copies, to see that the wrapper destroys what it holds exactly once.
struct Counted {
    static inline int live = 0;
    Counted() { ++live; }
    Counted(const Counted&) { ++live; }
    Counted(Counted&&) noexcept { ++live; }
    ~Counted() { --live; }
};

TEST(InplaceFunction, CallsCopiesMovesAndDestroysItsTargetInPlace) {
    Counted::live = 0;
    int calls = 0;
    {
        // The lambda is a temporary that is moved into the wrapper and then destroyed, so one live
        // capture remains.
        InplaceFunction<int(int)> f = [&calls, c = Counted()](int x) {
            ++calls;
            return x * 2;
        };
        EXPECT_EQ(Counted::live, 1);
        EXPECT_EQ(f(21), 42);
        InplaceFunction<int(int)> copy = f;
        EXPECT_EQ(Counted::live, 2);
        InplaceFunction<int(int)> moved = std::move(f);
        // Moving empties the source and destroys its capture, which is why the count stays at two.
        EXPECT_FALSE(f);
        EXPECT_EQ(Counted::live, 2);
        // 2 + 4 = 6, and with f(21) above this makes three calls in total.
        EXPECT_EQ(moved(1) + copy(2), 6);
        copy = nullptr;
        EXPECT_EQ(Counted::live, 1);
        auto& alias = moved;
        moved = alias;  // self-assignment keeps it
        EXPECT_TRUE(moved);
    }
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(calls, 3);
}

TEST(InplaceFunction, HoldsMutableAndMoveOnlyTargetsAndNullPointers) {
    InplaceFunction<int()> counter = [n = 0]() mutable { return ++n; };
    counter();
    EXPECT_EQ(counter(), 2);

    auto owned = std::make_unique<int>(7);
    // The unique_ptr makes this lambda impossible to copy, so the wrapper must accept targets that
    // can only be moved.
    InplaceFunction<int()> moveOnly = [p = std::move(owned)] { return *p; };
    InplaceFunction<int()> taken = std::move(moveOnly);
    EXPECT_EQ(taken(), 7);

    int (*none)() = nullptr;
    InplaceFunction<int()> empty = none;
    EXPECT_FALSE(empty) << "a null function pointer makes an empty wrapper";
}

TEST(InplaceFunction, FitsCapturesUpToItsCapacity) {
    // 48 bytes is the documented budget: six pointers, or a std::string and two more.
    std::array<void*, 6> six{};
    InplaceFunction<size_t()> f = [six] { return six.size(); };
    EXPECT_EQ(f(), 6u);
    std::string s = "a string longer than the small-string buffer, held by pointer";
    InplaceFunction<size_t()> g = [s, a = 1, b = 2] { return s.size() + static_cast<size_t>(a + b); };
    EXPECT_EQ(g(), s.size() + 3);
    // With 48 bytes for the capture, this leaves at most 16 for the wrapper's own data and
    // padding.
    static_assert(sizeof(TweenCallback) <= 64, "a callback slot stays within one cache line");
}

}  // namespace
}  // namespace lh
