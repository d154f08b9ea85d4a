/*
 * Checks the rich text parser by turning a tagged source into runs and comparing them, as text,
 * with runs written out by hand. Parse copies the parser's runs into the small struct S, and
 * Describe prints a list of S so that two lists can be compared as strings. The remaining tests
 * cover colour values and the prefix used for typewriter effects, where the same source is
 * stripped, counted, cut and parsed again and the results must agree with each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextUtf8.h"

namespace lh {
namespace {

// A run as the tests spell it: S("text").Bold().Size(20).
struct S {
    explicit S(std::string t) : text(std::move(t)) {}
    S& Bold() {
        bold = true;
        return *this;
    }
    S& Italic() {
        italic = true;
        return *this;
    }
    S& Colored(Color c) {
        hasColor = true;
        color = c;
        return *this;
    }
    S& Size(float s) {
        size = s;
        return *this;
    }
    std::string text;
    bool hasColor = false;
    Color color;
    float size = 0;  // 0: no size tag
    bool bold = false, italic = false;
};

// The runs refer to positions in the source, so Text needs the same source that was parsed. The
// text is copied out here, and the result no longer depends on the parser or the source.
std::vector<S> Parse(std::string_view source) {
    RichText rich;
    rich.Parse(source);
    std::vector<S> out;
    for (const RichTextRun& r : rich.Runs()) {
        S run(std::string(r.Text(source)));
        run.hasColor = r.hasColor;
        run.color = r.color;
        // A run without a size tag becomes 0. That cannot be confused with a real size, because
        // "<size=0>" is rejected as a tag and stays literal.
        run.size = r.hasSize ? r.size : 0;
        run.bold = r.bold;
        run.italic = r.italic;
        out.push_back(run);
    }
    return out;
}

// Comparing descriptions rather than structs makes a failed check print both run lists in readable
// form.
std::string Describe(const std::vector<S>& runs) {
    std::string s;
    for (const S& r : runs) {
        s += "[" + r.text + (r.bold ? " b" : "") + (r.italic ? " i" : "");
        // Channels are printed as bytes. Adding 0.5 rounds to the nearest one, so 128 / 255 prints
        // as 128 even if the product comes out slightly below it.
        if (r.hasColor)
            s += " #" + std::to_string(int(r.color.r * 255 + 0.5f)) + "," +
                 std::to_string(int(r.color.g * 255 + 0.5f)) + "," +
                 std::to_string(int(r.color.b * 255 + 0.5f)) + "," +
                 std::to_string(int(r.color.a * 255 + 0.5f));
        if (r.size > 0) s += " size " + std::to_string(r.size);
        s += "]";
    }
    return s;
}

TEST(RichText, TagsBecomeStyledRuns) {
    const Color red = Color::FromBytes(255, 0, 0), lime = Color::FromBytes(0, 255, 0);
    struct Case {
        std::string source;
        std::vector<S> expected;
    };
    // Tags that enclose no text leave no run behind, so "<b></b>" gives an empty list just as ""
    // does. When an inner colour or size closes, the enclosing one applies again, which is why "r"
    // turns red a second time after the lime "g".
    const Case cases[] = {
        {"plain text", {S("plain text")}},
        {"", {}},
        {"<b></b>", {}},
        {"a<b>b</b>c", {S("a"), S("b").Bold(), S("c")}},
        {"<color=#FF000080>x</color>y", {S("x").Colored(Color::FromBytes(255, 0, 0, 128)), S("y")}},
        {"<color=red>r<color=#00ff00>g</color>r</color>",
         {S("r").Colored(red), S("g").Colored(lime), S("r").Colored(red)}},
        {"<size=20>big</size>small", {S("big").Size(20), S("small")}},
        {"<SIZE=12.5>s</Size>", {S("s").Size(12.5f)}},
        {"<color=\"Lime\">q</COLOR>", {S("q").Colored(lime)}},
        // Each closing tag ends the innermost open tag of its own kind.
        {"<b><i>bi</b>i</i>", {S("bi").Bold().Italic(), S("i").Italic()}},
        {"<size=10><size=30>a</size>b</size>", {S("a").Size(30), S("b").Size(10)}},
        {"<color=red>open to the end", {S("open to the end").Colored(red)}},
        {"h\xC3\xA9<i>\xE2\x82\xAC</i>", {S("h\xC3\xA9"), S("\xE2\x82\xAC").Italic()}},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(Parse(c.source)), Describe(c.expected)) << c.source;
}

TEST(RichText, MalformedOrUnknownTagsStayLiteral) {
    // This tag is well formed apart from its value, which is 60 letters long and names no colour,
    // so it is also text.
    const std::string longTag = "<color=" + std::string(60, 'r') + ">";
    const std::string cases[] = {
        "<color=#FF00>x", "<color=#GG0000>x", "<color=nope>x",
        "<color=>x",      "<color= red>x",    "<size=0>x",
        "<size=-3>x",     "<size=abc>x",      "<size=5000>x",
        "<size=1.2.3>x",  "<size=.>x",        "<u>x</u>",
        "</b>x",          "a < b > c",        "<b",
        "<b x>y",         "<color=red",       "<>",
        "< b>x",          "<color=\"red>x",   "<b\n>x",
        longTag + "x",    "x</color>",        "<<b>>",
    };
    for (const std::string& source : cases) {
        const std::vector<S> runs = Parse(source);
        std::string visible;
        for (const S& r : runs) visible += r.text;
        // An opening tag accepted by mistake would style the text after it, so the last run is the
        // one to look at.
        const bool styled =
            !runs.empty() && (runs.back().bold || runs.back().hasColor || runs.back().size > 0);
        // This source is handled apart because it does contain a real tag, so its visible text is
        // "<>" and not the whole source.
        if (source == "<<b>>") {
            // The inner "<b>" is a tag; the angle brackets around it are text.
            EXPECT_EQ(Describe(runs), Describe({S("<"), S(">").Bold()}));
            continue;
        }
        EXPECT_EQ(visible, source) << "all of it stays text";
        EXPECT_FALSE(styled) << source;
        EXPECT_EQ(RichText::StripTags(source), source);
        // When no tag is recognised, each code point of the source counts as visible, including
        // the angle brackets.
        EXPECT_EQ(RichText::CountVisible(source), TextUtf8::CountCodepoints(source));
    }
    // A closing tag beyond what is open is text; the matched pair still works.
    EXPECT_EQ(Describe(Parse("a<b>b</b></b>")), Describe({S("a"), S("b").Bold(), S("</b>")}));
}

TEST(RichText, ColourValuesByHexOrName) {
    struct Case {
        const char* value;
        bool ok;
        Color color;
    };
    // Hex values take six digits, or eight with alpha, in either case. "green" is half-strength
    // 128 while "lime" is the full 255, so the two must not be swapped.
    const Case cases[] = {
        {"#ff8000", true, Color(1, 128 / 255.0f, 0, 1)},
        {"#FF800040", true, Color(1, 128 / 255.0f, 0, 64 / 255.0f)},
        {"green", true, Color(0, 128 / 255.0f, 0, 1)},
        {"LIME", true, Color(0, 1, 0, 1)},
        {"white", true, Color(1, 1, 1, 1)},
        {"orange", true, Color(1, 165 / 255.0f, 0, 1)},
        {"", false, {}},
        {"#", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"#12345G", false, {}},
        {"reddish", false, {}},
    };
    for (const Case& c : cases) {
        // The output starts with a value that none of the cases produce. A failed parse must leave
        // it untouched, and the last check below relies on that.
        Color out(0.25f, 0.25f, 0.25f, 0.25f);
        EXPECT_EQ(RichText::ParseColor(c.value, out), c.ok) << c.value;
        EXPECT_TRUE(Color::Approximately(out, c.ok ? c.color : Color(0.25f, 0.25f, 0.25f, 0.25f))) << c.value;
    }
}

TEST(RichText, TypewriterPrefixNeverCutsATag) {
    const std::string s = "<color=red>Hi</color> <b>you</b>";
    // Entry n is the prefix with n visible characters. It runs up to the next visible character,
    // so tags in between are taken along: the closing colour tag comes with "Hi", and "<b>" comes
    // with the space.
    const std::string expected[] = {
        "<color=red>",
        "<color=red>H",
        "<color=red>Hi</color>",
        "<color=red>Hi</color> <b>",
        "<color=red>Hi</color> <b>y",
        "<color=red>Hi</color> <b>yo",
        s,
    };
    EXPECT_EQ(RichText::CountVisible(s), 6u);
    for (std::size_t n = 0; n < std::size(expected); ++n)
        EXPECT_EQ(RichText::VisiblePrefix(s, n), expected[n]) << n;
    // A count past the end gives the whole string.
    EXPECT_EQ(RichText::VisiblePrefix(s, 100), s);
    EXPECT_EQ(RichText::VisiblePrefix("", 3), "");
    EXPECT_EQ(RichText::VisiblePrefix("abc", 0), "");
}

TEST(RichText, EveryTypewriterPrefixShowsExactlyTheFirstCharacters) {
    // Multi-byte characters, malformed tags and a damaged byte mixed with real tags.
    const std::string sources[] = {
        "h\xC3\xA9llo <size=30>w\xC3\xB6rld</size> <i>\xE2\x82\xAC</i> <bad> </b> <color=#12>x",
        "<b><i><color=#00FF00FF>\xF0\x9F\x98\x80</color></i></b>\xE2\x82 end<size=9>",
        "a<b",
    };
    for (const std::string& s : sources) {
        const std::string fullText = RichText::StripTags(s);
        std::vector<std::size_t> boundaries;  // byte offset of each visible character in fullText
        // Next moves i past one character, which may be several bytes, so the loop has no other
        // increment. A damaged sequence is stepped over by the same rule the counting must follow.
        for (std::size_t i = 0; i < fullText.size(); TextUtf8::Next(fullText, i)) boundaries.push_back(i);
        // The end offset is added so that boundaries[n] is the length of the first n characters
        // for n up to total. This is why there is one more entry than there are characters.
        boundaries.push_back(fullText.size());
        const std::size_t total = RichText::CountVisible(s);
        ASSERT_EQ(total + 1, boundaries.size());
        const std::vector<S> full = Parse(s);
        for (std::size_t n = 0; n <= total; ++n) {
            const std::string_view prefix = RichText::VisiblePrefix(s, n);
            EXPECT_EQ(RichText::CountVisible(prefix), n);
            EXPECT_EQ(RichText::StripTags(prefix), fullText.substr(0, boundaries[n])) << s << " / " << n;
            // Its runs are the full text's runs cut short: the revealed part keeps its style.
            const std::vector<S> part = Parse(prefix);
            ASSERT_LE(part.size(), full.size());
            for (std::size_t k = 0; k < part.size(); ++k) {
                // Searching backwards from position 0 can match at the start alone, so this asks
                // whether the full run begins with the shortened one.
                EXPECT_EQ(full[k].text.rfind(part[k].text, 0), 0u);
                // The full run gets the shortened text, so the comparison that follows can differ
                // in style alone.
                S cut = full[k];
                cut.text = part[k].text;
                EXPECT_EQ(Describe({part[k]}), Describe({cut}));
            }
        }
    }
}

}  // namespace
}  // namespace lh
