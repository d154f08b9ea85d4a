#include <gtest/gtest.h>

// GCC 12 reports a false maybe-uninitialized inside its own regex automaton when building
// with sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utils/CSVParser.h"

namespace lh {
namespace {

using Fields = std::vector<std::string>;

TEST(CSVParser, SplitsAtCommasOutsideQuotesKeepingFieldsAsWritten) {
    const std::pair<const char*, Fields> cases[] = {
        {R"(a,"b,c",d)", {"a", R"("b,c")", "d"}},
        {"a,,b,", {"a", "", "b", ""}},
        {"", {""}},
        {"plain", {"plain"}},
        {",", {"", ""}},
        {" a , b ", {" a ", " b "}},                              // nothing trimmed
        {R"("say ""hi"", ok",2)", {R"("say ""hi"", ok")", "2"}},  // doubled quotes keep the parity
        {"a\nb,c", {"a\nb", "c"}},                                // a line break is a character
        {R"(a,"b,c)", {R"(a,"b)", "c"}},                          // unbalanced: parity to the end
        {R"("x,y")", {R"("x,y")"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CSVParser::Parse(text), expected) << text;
}

// The split points of the documented pattern, found with a regular-expression engine.
Fields SplitWithPattern(const std::string& text) {
    static const std::regex pattern(R"re(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))re");
    Fields out;
    size_t start = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it) {
        const size_t at = static_cast<size_t>(it->position());
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

TEST(CSVParser, AgreesWithThePatternOnRandomText) {
    Random random(2024);
    const char alphabet[] = {'a', ',', '"', ' ', '\n'};
    for (int n = 0; n < 3000; ++n) {
        std::string text(static_cast<size_t>(random.Range(0, 24)), ' ');
        for (char& c : text) c = alphabet[random.Range(0, 5)];
        ASSERT_EQ(CSVParser::Parse(text), SplitWithPattern(text)) << '[' << text << ']';
    }
}

TEST(CSVParser, LongLineIsSplitInOnePass) {
    // Far longer than a recursive pattern matcher's stack allows.
    std::string text;
    for (int i = 0; i < 50000; ++i) text += (i % 7 == 0) ? "\"q,q\"," : "ab,";
    Fields fields = CSVParser::Parse(text);
    ASSERT_EQ(fields.size(), 50001u);
    EXPECT_EQ(fields[0], "\"q,q\"");
    EXPECT_EQ(fields[1], "ab");
    EXPECT_EQ(fields.back(), "");
}

}  // namespace
}  // namespace lh
