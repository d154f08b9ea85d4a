/*
 * Checks the text and shake effects at two levels. Typewriter and ShakePath are first called
 * directly, as pure calculations without an engine, and then through tweens that write their
 * results to a Text or a Transform. The direct tests cover the rules for counting, cutting and
 * swinging; the tween tests cover timing, the exact end state and the loss of a target. Most tween
 * tests here use steps of an eighth of a second, so eight steps make up a one-second tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/detail/ShakePath.h"
#include "engine/tween/targets/Typewriter.h"
#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenFixture.h"

namespace lh {
namespace {

using detail::ShakePath;
using detail::Typewriter;

// The count sets how many stages a reveal has, so it must match what is drawn: counting hidden
// tags would make the text pause at them. The unknown tag gives 6 + 1 + 7 = 14.
TEST(Typewriter, CountsCodePointsAndSkipsTagsAsTheTextDrawsThem) {
    EXPECT_EQ(Typewriter::CountVisible("", true), 0);
    EXPECT_EQ(Typewriter::CountVisible("h\xC3\xA9llo", true), 5);  // é is two bytes, one character
    EXPECT_EQ(Typewriter::CountVisible("<b>Hi</b> <color=#ff0000>x</color>", true), 4);
    EXPECT_EQ(Typewriter::CountVisible("<b>Hi</b>", false), 9) << "without rich text, tags are text";
    EXPECT_EQ(Typewriter::CountVisible("a < b", true), 5) << "a '<' with no '>' is a character";
    EXPECT_EQ(Typewriter::CountVisible("<wave>x</wave>", true), 14)
        << "an unknown tag is shown, so it counts";
}

// A prefix is given in visible characters, not bytes. An opening tag appears with the character
// after it, and asking for more than there is returns the whole text.
TEST(Typewriter, PrefixesNeverCutATagOrACodePoint) {
    struct Case {
        const char* text;
        int shown;
        bool rich;
        const char* expected;
    };
    const Case cases[] = {
        {"<b>Hi</b> there", 0, true, ""},
        {"<b>Hi</b> there", 1, true, "<b>H"},
        {"<b>Hi</b> there", 2, true, "<b>Hi</b>"},  // the closing tag comes with its last character
        {"<b>Hi</b> there", 3, true, "<b>Hi</b> "},
        {"<b>Hi</b> there", 99, true, "<b>Hi</b> there"},
        {"<b>Hi</b>", 2, false, "<b"},
        {"h\xC3\xA9llo", 2, true, "h\xC3\xA9"},
        {"h\xC3\xA9llo", 2, false, "h\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Typewriter::Prefix(c.text, c.shown, c.rich), c.expected) << c.text << " shown " << c.shown;
}

// The offset is zero at both ends even without fade-out, so a shake neither jumps at its start nor
// leaves its target displaced.
TEST(ShakePath, StartsAndEndsAtRestAndStaysWithinItsStrength) {
    ShakePath path{{2, 1, 0}, 10, 90, 12345, false};
    EXPECT_EQ(path.OffsetAt(0), Vector3::Zero());
    EXPECT_EQ(path.OffsetAt(1), Vector3::Zero());
    bool moved = false;
    for (int i = 0; i <= 100; ++i) {
        Vector3 o = path.OffsetAt(i / 100.0f);
        EXPECT_LE(std::fabs(o.x), 2.0f + 1e-5f);
        EXPECT_LE(std::fabs(o.y), 1.0f + 1e-5f);
        EXPECT_EQ(o.z, 0.0f) << "an axis without strength never moves";
        // Without this, a path that stayed at zero throughout would pass every limit above.
        moved |= o.SqrMagnitude() > 0.01f;
    }
    EXPECT_TRUE(moved);
}

// Zero randomness leaves the direction unchanged, so odd waypoints equal the first and even ones
// are its exact opposite. The loop stops before waypoint 6, which is the rest at the end.
TEST(ShakePath, WithoutRandomnessSwingsBackAndForthOnOneLine) {
    ShakePath path{{1, 1, 1}, 6, 0, 7, false};
    Vector3 first = path.Waypoint(1);
    ASSERT_GT(first.SqrMagnitude(), 0.0f);
    for (int i = 1; i < 6; ++i) {
        Vector3 w = path.Waypoint(i);
        EXPECT_TRUE(Vector3::Approximately(w, i % 2 == 1 ? first : -first, 1e-5f)) << i;
    }
}

TEST(ShakePath, FadeOutShrinksEverySwingTowardsTheEnd) {
    ShakePath path{{1, 0, 0}, 8, 0, 3, true};
    // Larger than any swing of strength 1, so the first comparison holds.
    float previous = 2;
    for (int i = 1; i < 8; ++i) {
        float size = path.Waypoint(i).Magnitude();
        // The swings shrink in a straight line over the eight stages: 0.875 at the first waypoint,
        // 0.125 at the seventh.
        EXPECT_NEAR(size, 1.0f - i / 8.0f, 1e-5f) << i;
        EXPECT_LT(size, previous);
        previous = size;
    }
}

using ShakeTween = test::TweenFixture;

TEST_F(ShakeTween, ShakesAroundTheStartAndComesBackExactly) {
    Transform& t = NewTransform("cam", {3, 4, 5});
    Tween::ShakePosition(t, 1.0f, Vector3(0.5f, 0.5f, 0), 10, 0, false, true);
    float furthest = 0;
    for (int i = 0; i < 7; ++i) {
        Step(1, 0.125f);
        // Measured from the start position, because a shake adds its offset to where the target
        // was.
        Vector3 d = t.LocalPosition() - Vector3(3, 4, 5);
        EXPECT_LE(std::fabs(d.x), 0.5f + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);
        furthest = std::fmax(furthest, d.Magnitude());
    }
    EXPECT_GT(furthest, 0.01f);
    // The eighth step reaches 1 s. The comparison is exact, since a small error left by each shake
    // would add up to drift.
    Step(1, 0.125f);
    EXPECT_EQ(t.LocalPosition(), Vector3(3, 4, 5));
}

TEST_F(ShakeTween, SnappingKeepsWholeUnitsAndBadSettingsAreReported) {
    Transform& t = NewTransform("t", {1, 1, 1});
    // Zero vibrato and a randomness of 500 are both out of range. Each is reported once, and the
    // shake still plays with usable settings.
    Tween::ShakePosition(t, 1.0f, 3.0f, 0, 500, true, false);
    EXPECT_EQ(log_.Count(LogLevel::Error, "vibrato must be at least 1"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "randomness must be 0..180"), 1);
    for (int i = 0; i < 8; ++i) {
        Step(1, 0.125f);
        Vector3 p = t.LocalPosition();
        // The start position is whole, so snapped offsets must keep every coordinate whole.
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_EQ(p.z, std::round(p.z));
    }
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 1));
}

using TypewriterTween = test::TweenFixture;

TEST_F(TypewriterTween, RevealsOneCharacterPerEvenStepAndEndsOnTheWholeText) {
    Entity* e = Entity::Create("label", {.rect = true});
    Text* text = e->AddComponent<Text>();
    text->SetRichText(true);
    text->SetText("old");
    Tween::TypeText(*text, "<b>Hey</b>!", 1.0f);  // four characters: one every 0.25 s
    EXPECT_EQ(text->GetText(), "old") << "nothing changes before the first update";
    std::vector<std::string> seen;
    // Two samples per character show that the text changes on the quarter seconds and holds
    // between them: at 0.125 s nothing is visible yet, at 0.25 s the first letter is.
    for (int i = 0; i < 4; ++i) {
        Step(1, 0.125f);
        seen.push_back(text->GetText());
        Step(1, 0.125f);
        seen.push_back(text->GetText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "<b>H", "<b>H", "<b>He", "<b>He", "<b>Hey</b>",
                                              "<b>Hey</b>", "<b>Hey</b>!"}));
}

TEST_F(TypewriterTween, CompletingShowsTheWholeTextAndADestroyedTextEndsIt) {
    Entity* e = Entity::Create("label", {.rect = true});
    Text* text = e->AddComponent<Text>();
    Tween tw = Tween::TypeText(*text, "abc", 3.0f);
    Step(1);
    // Only 0.25 s of 3 s has passed, so the full text must come from completing and not from
    // elapsed time.
    tw.Complete();
    EXPECT_EQ(text->GetText(), "abc");

    Tween gone = Tween::TypeText(*text, "xyz", 1.0f);
    // Destroyed before the tween's first update, so the tween must notice the loss before it reads
    // or writes the text. From here on the text pointer is dangling and only the handle may be
    // used.
    World::DestroyImmediate(e);
    Step(1);
    EXPECT_FALSE(gone.IsAlive());
}

}  // namespace
}  // namespace lh
