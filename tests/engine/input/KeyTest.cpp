/*
 * Checks that keys and input event types turn into text names and back without loss. One test
 * walks the key values by number, one pins the spellings a script may use, and the last repeats
 * the round trip for event types, where letter case matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace lh {
namespace {

TEST(Key, EveryKeyHasAUniqueNameThatReadsBack) {
    std::set<std::string> seen;
    // Value 0 and kKeyCount itself lie outside the loop. A value in between that has no name, or
    // shares one, fails here.
    for (int i = 1; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        const std::string_view name = KeyName(key);
        ASSERT_FALSE(name.empty()) << "key " << i;
        EXPECT_TRUE(seen.insert(std::string(name)).second) << "duplicate name " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
    EXPECT_TRUE(KeyName(Key::None).empty());
    EXPECT_TRUE(KeyName(Key::Count).empty());
}

TEST(Key, NamesUsedByScriptsAndTheirCase) {
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("d"), Key::D);
    EXPECT_EQ(KeyFromName("D"), Key::D);
    EXPECT_EQ(KeyFromName("Left"), Key::Left);
    EXPECT_EQ(KeyFromName("backquote"), Key::Backquote);
    EXPECT_EQ(KeyFromName("0"), Key::Digit0);
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("f10"), Key::F10);
    EXPECT_EQ(KeyName(Key::LeftShift), "left_shift");
    // Near misses: key lookup ignores case, but it does not trim spaces, accept longer words or
    // treat a space as an underscore.
    for (const char* bad : {"", "spacebar", "dd", "f13", " space", "left shift"})
        EXPECT_FALSE(KeyFromName(bad).has_value()) << '"' << bad << '"';
}

TEST(InputEventType, NamesReadBackExactly) {
    for (auto t : {InputEventType::Down, InputEventType::Move, InputEventType::Up, InputEventType::KeyDown,
                   InputEventType::KeyUp, InputEventType::FocusLost, InputEventType::FocusGained,
                   InputEventType::Pause, InputEventType::Resume})
        EXPECT_EQ(InputEventTypeFromName(InputEventTypeName(t)), t);
    EXPECT_EQ(InputEventTypeName(InputEventType::KeyDown), "key_down");
    EXPECT_EQ(InputEventTypeName(InputEventType::FocusLost), "focus_lost");
    // Unlike key names, event type names are matched with their case, so a capital letter makes
    // the name unknown.
    EXPECT_FALSE(InputEventTypeFromName("Down").has_value());
    EXPECT_FALSE(InputEventTypeFromName("tap").has_value());
}

}  // namespace
}  // namespace lh
