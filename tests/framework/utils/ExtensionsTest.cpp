#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/utils/Extensions.h"

namespace lh {
namespace {

namespace X = Extensions;

// The band is chosen from the number before rounding, so 999950 is 999.95K and becomes 1000K, not
// 1M. Exact halves such as 12350 would be lost in binary floating point, which makes them the
// cases to watch when changing the arithmetic. The smallest int is included because its positive
// counterpart doesn't fit in an int.
TEST(ExtensionsAbbreviation, RoundsHalfAwayFromZeroInEachBand) {
    // Each expected text worked out by hand: scale by 10^3, 10^6 or 10^9, keep 1, 2 or 3
    // decimals, round the first dropped digit 5 and up away from zero, drop trailing zeros.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1K"},
        {-1000, "-1K"},
        {1049, "1K"},      // 1.049
        {1050, "1.1K"},    // 1.05: half goes up
        {-1050, "-1.1K"},  // and away from zero when negative
        {-1500, "-1.5K"},
        {1949, "1.9K"},
        {1950, "2K"},  // 1.95 -> 2.0, the point goes with the zero
        {1999, "2K"},
        {12345, "12.3K"},
        {12350, "12.4K"},  // 12.35 has no exact binary form; still a half
        {999949, "999.9K"},
        {999950, "1000K"},
        {999999, "1000K"},  // the thousands band reaches 999999
        {1000000, "1M"},
        {-1000000, "-1M"},
        {1050000, "1.05M"},
        {1100000, "1.1M"},
        {1234567, "1.23M"},
        {1004999, "1M"},
        {1005000, "1.01M"},  // 1.005: half
        {1235000, "1.24M"},
        {-1235000, "-1.24M"},
        {999994999, "999.99M"},
        {999995000, "1000M"},
        {999999999, "1000M"},
        {1000000000, "1B"},
        {1000499999, "1B"},
        {1000500000, "1.001B"},
        {1200000000, "1.2B"},
        {1999500000, "2B"},
        {2147483647, "2.147B"},
        {-2147483647 - 1, "-2.147B"},
    };
    for (const auto& [number, expected] : cases) EXPECT_EQ(X::GetAbbreviation(number), expected) << number;
}

// In the thousands, digits after the first decimal are cut: 1599 is 1.599 and gives 1.5K. The cut
// goes towards zero, so -1599 gives -1.5K and not -1.6K. Millions and billions still round, as
// 1999999 giving 2M shows.
TEST(ExtensionsAbbreviation, RoundToFloorTruncatesOnlyTheThousandsBand) {
    const std::pair<int, const char*> cases[] = {
        {999, "999"},   {1000, "1K"},       {1099, "1K"},    {1599, "1.5K"},     {-1599, "-1.5K"},
        {1999, "1.9K"}, {999999, "999.9K"}, {1999999, "2M"}, {1235000, "1.24M"}, {2147483647, "2.147B"},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(X::GetAbbreviationRoundToFloor(number), expected) << number;
    EXPECT_EQ(X::GetAbbreviation(1999), "2K");
}

TEST(ExtensionsText, AbbreviatesLongTextToExactlyTheLength) {
    // The text is shortened once it exceeds the length minus the three dots, even if it would have
    // fitted: 8 characters are under 10 but over 7, so 7 are kept and the result is 10 long. Seven
    // characters stay as they are.
    EXPECT_EQ(X::GetAbbreviation("abcdefgh", 10), "abcdefg...");  // 8 characters exceed 10 - 3
    EXPECT_EQ(X::GetAbbreviation("abcdefghijklmno", 10), "abcdefg...");
    EXPECT_EQ(X::GetAbbreviation("abcdefgh", 10 - 2), "abcde...");
    EXPECT_EQ(X::GetAbbreviation("abcdefg", 10), "abcdefg");
    // A length of 3 leaves room for the dots alone.
    EXPECT_EQ(X::GetAbbreviation("abcd", 3), "...");
    EXPECT_EQ(X::GetAbbreviation("", 3), "");
    // Characters, not bytes: "é" and "ö" are two bytes each and are never cut in half.
    EXPECT_EQ(X::GetAbbreviation("h\xC3\xA9llo w\xC3\xB6rld", 8), "h\xC3\xA9llo...");
    // Five characters don't exceed 8 - 3, so the text stays whole; counting its six bytes would
    // have shortened it.
    EXPECT_EQ(X::GetAbbreviation("h\xC3\xA9llo", 8), "h\xC3\xA9llo");
    // Below 3 not even the dots fit, so the length is refused.
    EXPECT_THROW(X::GetAbbreviation("abc", 2), std::invalid_argument);
}

TEST(ExtensionsText, ReplacesOnlyTheLastOccurrence) {
    EXPECT_EQ(X::ReplaceLastOccurrence("a-b-c", "-", "+"), "a-b+c");
    // Matches may overlap: the last "aa" starts at index 1, which keeps the first 'a'.
    EXPECT_EQ(X::ReplaceLastOccurrence("aaa", "aa", "b"), "ab");
    EXPECT_EQ(X::ReplaceLastOccurrence("level_1_1", "_1", ""), "level_1");
    EXPECT_EQ(X::ReplaceLastOccurrence("abc", "x", "y"), "abc");
    // An empty pattern is found last at the very end, so the replacement is appended.
    EXPECT_EQ(X::ReplaceLastOccurrence("abc", "", "!"), "abc!");
}

TEST(ExtensionsText, TextFormsOfVectorsAndCollections) {
    EXPECT_EQ(X::ToTovrikString(Vector2(1.5f, -2)), "(1.5; -2)");
    EXPECT_EQ(X::ToTovrikString(Vector3(0.1f, 0, 3)), "(0.1; 0; 3)");
    // The separator follows each element, including the last one, so a list that isn't empty ends
    // in ", ".
    EXPECT_EQ(X::ToTovrikString(std::vector<int>{1, 2, 3}), "1, 2, 3, ");
    EXPECT_EQ(X::ToTovrikString(std::array<float, 2>{0.25f, -1}), "0.25, -1, ");
    EXPECT_EQ(X::ToTovrikString(std::vector<std::string>{"a", "b"}), "a, b, ");
    EXPECT_EQ(X::ToTovrikString(std::vector<Vector2>{{1, 2}}), "(1; 2), ");
    EXPECT_EQ(X::ToTovrikString(std::vector<int>{}), "");
}

TEST(ExtensionsText, PrintLogsOneLinePerListOrRow) {
    // The sink is in place before the first Print, and its entries are compared in order: one per
    // flat list and one per row of a nested list.
    CapturingLogSink log;
    const std::string a = "a", b = "b";
    X::Print(std::vector<int>{1, 2});
    X::Print(std::vector<const std::string*>{&a, nullptr, &b});  // a null element gives only its space
    X::Print(std::vector<std::vector<int>>{{1, 2}, {3, 4}});
    X::Print(std::vector<std::vector<int>>{{1, 2, 3}, {4}});  // not square: every element still printed
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.level, LogLevel::Info);
        lines.push_back(e.message);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"1 2 ", "a  b ", "1 2 ", "3 4 ", "1 2 3 ", "4 "}));
}

TEST(ExtensionsNumbers, RemapIsLinearAndUnclamped) {
    EXPECT_FLOAT_EQ(X::Remap(5.0f, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(X::Remap(-5.0f, 0, 10, 0, 1), -0.5f);
    // 3 of 4 is 0.75 of the way from 1 down to 0, which is 0.25. Dividing as integers would give 0
    // and a result of 1.
    EXPECT_FLOAT_EQ(X::Remap(3, 0, 4, 1, 0), 0.25f);  // int value, reversed target range
    // A source range of no width divides by zero: 1 gives -1 / 0, an infinity, and 2 gives 0 / 0,
    // a NaN. Callers with such a range have to check for it themselves.
    EXPECT_TRUE(std::isinf(X::Remap(1.0f, 2, 2, 0, 1)));
    EXPECT_TRUE(std::isnan(X::Remap(2.0f, 2, 2, 0, 1)));
}

TEST(ExtensionsNumbers, RangesTruncationAndWrappedAngles) {
    EXPECT_TRUE(X::IsInRange(1.0f, 1, 2));
    EXPECT_TRUE(X::IsInRange(2.0f, 1, 2));
    EXPECT_FALSE(X::IsInRange(0.999f, 1, 2));
    EXPECT_TRUE(X::IsInRange(1.5f, Vector2(1, 2)));
    EXPECT_FALSE(X::IsInRange(2.5f, Vector2(1, 2)));
    EXPECT_EQ(X::Max(Vector2(1, 3)), 3);
    EXPECT_EQ(X::Max(Vector2(4, -1)), 4);

    EXPECT_EQ(X::ToInt(2.9f), 2);
    EXPECT_EQ(X::ToInt(-2.9f), -2);
    // Converting a NaN or an out-of-range float to int is undefined in C++, so ToInt has to settle
    // these values before it casts: NaN becomes 0 and the rest stop at the int limits.
    EXPECT_EQ(X::ToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(X::ToInt(1e20f), INT_MAX);
    EXPECT_EQ(X::ToInt(-1e20f), INT_MIN);

    // Whole turns are removed first and then 360 is taken off anything above 180: 540 leaves 180
    // and stays, 181 becomes -179. Negative angles aren't shifted up, so -270 comes back as -270
    // and not as 90.
    const std::pair<float, float> angles[] = {{270, -90}, {540, 180}, {-270, -270}, {180, 180}, {181, -179},
                                              {360, 0},   {-90, -90}, {725, 5},     {0, 0}};
    for (const auto& [in, out] : angles) EXPECT_FLOAT_EQ(X::GetWrappedAngle(in), out) << in;
}

TEST(ExtensionsNumbers, RandomDrawsStayInTheirRanges) {
    Random::Global().Seed(7);
    float lo = 1e9f, hi = -1e9f;
    std::map<int, int> ints;
    // GetRandom(2) draws from -2 to 2. With 4000 draws, missing the outer 0.05 at either end is
    // practically impossible, so the checks on lo and hi show that the whole range is used.
    for (int i = 0; i < 4000; ++i) {
        float f = X::GetRandom(2.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        float g = X::GetRandom(Vector2(3, 5));
        EXPECT_TRUE(g >= 3 && g <= 5) << g;
        // Drawn from 1 to 3.5 and then truncated, so 3 comes only from the upper half unit and
        // turns up less often than 1 or 2.
        ++ints[X::GetRandomToInt(Vector2(1, 3.5f))];
    }
    EXPECT_GE(lo, -2.0f);
    EXPECT_LE(hi, 2.0f);
    EXPECT_LT(lo, -1.95f);  // both ends are reached
    EXPECT_GT(hi, 1.95f);
    EXPECT_EQ(ints.size(), 3u);  // 1, 2 and 3, truncated
    EXPECT_EQ(ints.begin()->first, 1);
    EXPECT_EQ(ints.rbegin()->first, 3);
}

TEST(ExtensionsVectors, SettersMeanAndRandomVectors) {
    EXPECT_EQ(X::NewSetY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
    EXPECT_EQ(X::NewSetZ(Vector3(1, 2, 3), 9), Vector3(1, 2, 9));
    EXPECT_EQ(X::NewSetX(Vector2(1, 2), 9), Vector2(9, 2));
    EXPECT_EQ(X::NewSetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));

    const std::vector<Vector3> points = {{0, 0, 0}, {2, 4, 6}, {1, -1, 0}};
    // The sums are 3, 3 and 6 over three points, hence (1, 1, 2). The empty list below gives zero
    // instead of dividing by a count of 0.
    EXPECT_TRUE(Vector3::Approximately(X::GetMean(points), Vector3(1, 1, 2)));
    EXPECT_EQ(X::GetMean(std::vector<Vector3>{}), Vector3::Zero());

    Random::Global().Seed(11);
    int seenAxis[3] = {};
    for (int i = 0; i < 200; ++i) {
        Vector3 one = X::GetRandomVector3(1.0f, 1);
        int zeros = 0, axis = -1;
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(one[k] >= -1 && one[k] <= 1);
            if (one[k] == 0)
                ++zeros;
            else
                axis = k;
        }
        EXPECT_GE(zeros, 2);
        if (axis >= 0) ++seenAxis[axis];
        // The second argument is how many components are random; with 0 the vector stays zero, and
        // without it all three may be set.
        EXPECT_EQ(X::GetRandomVector3(1.0f, 0), Vector3::Zero());
        Vector3 all = X::GetRandomVector3(0.5f);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(all[k] >= -0.5f && all[k] <= 0.5f);
    }
    // 200 draws over three axes average about 67 each, so 30 leaves wide room for chance while
    // still catching a favoured axis.
    for (int k = 0; k < 3; ++k) EXPECT_GT(seenAxis[k], 30) << "axis " << k;  // the axis varies
}

TEST(ExtensionsCollections, CircleAndClampIndex) {
    const std::array<int, 5> five = {10, 11, 12, 13, 14};
    // Negative indices count back from the end. In C++ -6 % 5 is -1, so 5 must be added to reach
    // 4, while -5 % 5 is already 0 and must not end up as 5.
    const std::pair<int, int> circle[] = {{0, 0}, {5, 0}, {7, 2}, {-1, 4}, {-5, 0}, {-6, 4}, {13, 3}, {4, 4}};
    for (const auto& [index, expected] : circle) EXPECT_EQ(X::CircleIndex(five, index), expected) << index;
    EXPECT_EQ(X::CircleIndexElement(five, -1), 14);
    std::vector<int> three = {1, 2, 3};
    EXPECT_EQ(X::ClampIndex(three, 10), 3);
    EXPECT_EQ(X::ClampIndex(three, -4), 1);
    EXPECT_EQ(X::ClampIndex(three, 1), 2);
    X::CircleIndexElement(three, 4) = 20;  // element access is by reference
    EXPECT_EQ(three[1], 20);

    std::vector<int> empty;
    // An empty collection has no valid index to wrap or clamp to, so these throw. GetRandomIndex
    // instead returns 0, which must not be used as an index without checking the size.
    EXPECT_THROW(X::CircleIndex(empty, 1), std::out_of_range);
    EXPECT_THROW(X::ClampIndex(empty, 0), std::out_of_range);
    EXPECT_THROW(X::GetRandomElement(empty), std::out_of_range);
    EXPECT_EQ(X::GetRandomIndex(empty), 0);
}

TEST(ExtensionsCollections, ShuffleIsAUniformPermutation) {
    // Shuffle is seeded through ShuffleRandom(), not through Random::Global() as in the other
    // random tests; seeding the wrong one would make the counts below vary.
    X::ShuffleRandom().Seed(3);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v = {0, 1, 2};
        X::Shuffle(v);
        ++seen[v];
    }
    // Every one of the 3! orders, each near 1000 (the standard deviation is about 29).
    ASSERT_EQ(seen.size(), 6u);
    // The margin of 150 is about five standard deviations, wide enough for chance but too narrow
    // for a shuffle that favours some orders.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);

    std::vector<int> one = {5};
    X::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    std::vector<int> none;
    X::Shuffle(none);
    std::array<int, 6> arr = {1, 2, 3, 4, 5, 6};
    X::Shuffle(arr);
    // Sorting brings back the original only if the shuffle neither lost nor repeated an element.
    std::sort(arr.begin(), arr.end());
    EXPECT_EQ(arr, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(ExtensionsCollections, FillsAndExtremes) {
    // The end is excluded, so equal bounds give an empty result. Reversed bounds throw here,
    // whereas FillFromTo just adds nothing.
    EXPECT_EQ(X::CreateFillFromToArray(2, 5), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(X::CreateFillFromToArray(3, 3).empty());
    EXPECT_THROW(X::CreateFillFromToArray(5, 2), std::invalid_argument);
    std::vector<int> list = {9};
    X::FillFromTo(list, 1, 3);
    X::FillFromTo(list, 3, 1);  // nothing to add
    EXPECT_EQ(list, (std::vector<int>{9, 1, 2}));
    // The end is the largest int and is left out, so only INT_MAX - 1 is added and the counter
    // must not step past the limit.
    X::FillFromTo(list, INT_MAX - 1, INT_MAX);
    EXPECT_EQ(list.back(), INT_MAX - 1);

    // With no elements the result is the starting value of the search, the largest int for the
    // minimum and the smallest for the maximum. Callers can't tell it from a real element of that
    // value.
    EXPECT_EQ(X::GetMinElement(std::vector<int>{}), 2147483647);
    EXPECT_EQ(X::GetMaxElement(std::vector<int>{}), -2147483647 - 1);
    const int values[] = {3, -1, 7};
    EXPECT_EQ(X::GetMinElement(values), -1);
    EXPECT_EQ(X::GetMaxElement(values), 7);
}

TEST(ExtensionsCollections, ListEditing) {
    std::vector<int> list = {1, 2};
    X::AddElementIfNotExist(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 2})) << "appends without looking for an equal element";
    list.pop_back();
    X::AddElementIfNotExist(list, 3);
    X::AddFirst(list, 0);
    X::AddLast(list, 4);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4}));
    // From {0, 1, 2, 3, 4} the calls take 0, 4 and 3, and RemoveFirst then drops 1, which leaves
    // {2}.
    EXPECT_EQ(X::PopFirst(list), 0);
    EXPECT_EQ(X::PopLast(list), 4);
    EXPECT_EQ(X::RemoveLast(list), 3);
    X::RemoveFirst(list);
    EXPECT_EQ(list, (std::vector<int>{2}));
    X::RemoveFirst(list);
    // The list is empty by now, and each of the four must throw rather than touch a missing
    // element.
    EXPECT_THROW(X::PopFirst(list), std::out_of_range);
    EXPECT_THROW(X::PopLast(list), std::out_of_range);
    EXPECT_THROW(X::RemoveLast(list), std::out_of_range);
    EXPECT_THROW(X::RemoveFirst(list), std::out_of_range);

    std::vector<int> many = {1, 2, 2, 3, 2};
    // The 2 removes the one at index 1, leaving {1, 2, 3, 2}; the 3 then goes, and 4 matches
    // nothing.
    X::RemoveRange(many, std::vector<int>{2, 3, 4});  // each item removes one, the first equal
    EXPECT_EQ(many, (std::vector<int>{1, 2, 2}));
    // The list is also its own list of items to remove, so the items must not be read from it
    // while it shrinks.
    X::RemoveRange(many, many);
    EXPECT_TRUE(many.empty());

    int a = 1, b = 2;
    X::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(ExtensionsCollections, ForEachPassesItemsAndIndices) {
    const std::vector<std::string> words = {"a", "b", "c"};
    std::string joined;
    // The action may take the index as a second argument or leave it out, and both forms go
    // through the same name.
    X::ForEach(words, [&](const std::string& w, int i) { joined += w + std::to_string(i); });
    EXPECT_EQ(joined, "a0b1c2");
    int count = 0;
    X::ForEach(words, [&](const std::string&) { ++count; });
    EXPECT_EQ(count, 3);
    std::vector<int> numbers = {1, 2};
    // Items are passed by reference, so the action can change the collection in place.
    X::ForEach(numbers, [](int& n) { n *= 10; });
    EXPECT_EQ(numbers, (std::vector<int>{10, 20}));

    // Calling an empty std::function throws std::bad_function_call, so ForEach has to test the
    // action first.
    std::function<void(const std::string&, int)> none;
    X::ForEach(words, none);  // a null action calls nothing
    const std::vector<std::string>* missing = nullptr;
    X::ForEach(missing, [&](const std::string&) { ++count; });  // a null source is empty
    EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace lh
