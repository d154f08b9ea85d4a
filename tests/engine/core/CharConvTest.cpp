#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// The web build's conversions stand in for the standard library's; where the standard ones
// exist, they are held against them; where they do not (the web build itself), the stand-ins
// must at least read back what they write.

namespace {

const float kFloats[] = {0.0f, -0.0f, FLT_TRUE_MIN, 1e-45f, FLT_MIN, 1.17e-39f, FLT_MAX,
                         1e21f, 123456789.0f, 0.1f, 1.0f / 3, 540.0f, 16777216.0f, 1e-4f,
                         8.589973e9f, std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), std::nanf("")};
const double kDoubles[] = {0.0, -0.0, 5e-324, 1e-310, DBL_MIN, DBL_MAX, 1e21, 1e16, 123456789.0,
                           0.1, 0.1 + 0.2, 1.0 / 3, 9007199254740992.0, 123456789012345678.0,
                           std::numeric_limits<double>::infinity(), std::nan("")};

// The same number, sign of zero included; any NaN matches any NaN.
template <class T>
void ExpectSameValue(T back, T value) {
    if (std::isnan(value)) {
        EXPECT_TRUE(std::isnan(back));
    } else {
        EXPECT_EQ(back, value);
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
}

template <class T>
void ExpectReadsBackItsOwnText(T value) {
    char text[64];
    const auto a = lh::detail::FallbackToChars(text, text + sizeof text, value);
    ASSERT_EQ(a.ec, std::errc());
    SCOPED_TRACE(std::string(text, a.ptr));
    T back{};
    const auto r = lh::detail::FallbackFromChars(text, a.ptr, back);
    ASSERT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, a.ptr);
    ExpectSameValue(back, value);
}

TEST(CharConvFallback, ReadsBackWhatItWrites) {
    for (float f : kFloats) ExpectReadsBackItsOwnText(f);
    for (double d : kDoubles) ExpectReadsBackItsOwnText(d);
}

TEST(CharConvFallback, ReportsTooSmallABuffer) {
    char small[3];
    EXPECT_EQ(lh::detail::FallbackToChars(small, small + sizeof small, 0.123f).ec, std::errc::value_too_large);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

template <class T>
void ExpectWrittenLikeStd(T value) {
    char mine[64];
    char theirs[64];
    const auto a = lh::detail::FallbackToChars(mine, mine + sizeof mine, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    ASSERT_EQ(a.ec, std::errc());
    const std::string text(mine, a.ptr);
    const std::string reference(theirs, b.ptr);
    SCOPED_TRACE(text + " vs " + reference);
    T back{};
    const auto r = std::from_chars(mine, a.ptr, back);
    ASSERT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, a.ptr);
    ExpectSameValue(back, value);
    // Shortest digits: never more significant digits than the reference needs (a form with an
    // exponent may be a little longer than the plain one; both are JSON numbers).
    auto significant = [](const std::string& s) {
        size_t count = 0;
        bool leading = true;
        for (char c : s) {
            if (c == 'e') break;
            if (c < '0' || c > '9') continue;
            if (leading && c == '0') continue;
            leading = false;
            ++count;
        }
        return count;
    };
    if (std::isfinite(value)) {
        EXPECT_LE(significant(text), std::max<size_t>(significant(reference), 1));
        EXPECT_EQ(text.find_first_not_of("-0123456789.e+"), std::string::npos);
    } else {
        EXPECT_EQ(text, reference);
    }
}

TEST(CharConvFallback, WritesTheShortestTextThatReadsBack) {
    for (float f : kFloats) ExpectWrittenLikeStd(f);
    for (double d : kDoubles) ExpectWrittenLikeStd(d);
}

template <class T>
void ExpectReadLikeStd(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\" as " + (sizeof(T) == sizeof(float) ? "float" : "double"));
    T mine = 7;
    T theirs = 7;
    const auto a = lh::detail::FallbackFromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec);
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(mine));
    } else {
        EXPECT_EQ(mine, theirs);
    }
}

TEST(CharConvFallback, ReadsAndRefusesWhatStdDoes) {
    const char* texts[] = {
        "", " 1", "+1", "\n1", "\v1", "\r1", "-", "-+1", "- 1", "e5", "x",
        "0", "-0", "1e-45", "1.4e-45", "3.4028235e38", "0.1", "123456789", ".5", "5.", "-.5",
        "1e", "1.5e+", "1,5", "00012",
        "inf", "-inf", "infinity", "INF", "nan", "-nan", "nan(123)",
        "0x1p3", "-0X10",
        "1e400", "-1e400", "1e-400", "1e39", "1e-50", "3.4028236e38",
        // Halfway between two floats as a double, just above it as decimal: read through
        // double it rounds twice and lands on 1.
        "1.00000005960464477550",
    };
    for (const char* t : texts) {
        ExpectReadLikeStd<float>(t);
        ExpectReadLikeStd<double>(t);
    }
}

#endif  // the standard's floating-point conversions

}  // namespace
