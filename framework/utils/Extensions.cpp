/*
 * The int abbreviations pick a band in Abbreviate and leave rounding and printing to FormatScaled,
 * while the text one counts code points. The detail functions do the number output, logging and
 * throwing for the header's templates. The vector helpers draw through GetRandom, and the one with
 * an axis count deals its draws out through ExclusiveRandom. The only state kept here is the
 * generator inside ShuffleRandom.
 */
#include "framework/utils/Extensions.h"

#include "engine/core/CharConv.h"
#include "framework/utils/ExclusiveRandom.h"

#include <chrono>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"

namespace lh::Extensions {

namespace {

// Indexed by a count of decimals, which must therefore stay within 0..9.
constexpr uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};

// |number| / divisor with at most `decimals` digits after the point, the last one rounded half
// away from zero, trailing zeros dropped: the meaning of the custom formats "0,.#", "0,,.##"
// and "0,,,.###" (each comma before the point divides by 1000). Integer arithmetic keeps the
// rounding exact: there is no binary fraction to land just below a half.
std::string FormatScaled(int number, uint64_t divisor, int decimals, char suffix) {
    const bool negative = number < 0;
    // Widening before the negation matters for INT_MIN, whose magnitude does not fit in an int.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-static_cast<int64_t>(number)) : static_cast<uint64_t>(number);
    // For 1234567 in millions with two decimals the step is 10000, `rounded` is 123, and it splits
    // into whole 1 and fraction 23: "1.23M".
    const uint64_t step = divisor / kPowersOfTen[decimals];  // the value of the last digit shown
    const uint64_t rounded = (magnitude + step / 2) / step;
    const uint64_t whole = rounded / kPowersOfTen[decimals];
    uint64_t fraction = rounded % kPowersOfTen[decimals];

    std::string out;
    if (negative && rounded != 0) out += '-';
    out += std::to_string(whole);
    if (fraction != 0) {
        int digits = decimals;
        // Ends because `fraction` is not zero here; each zero dropped also takes one from the
        // width that the padding below uses.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        std::string text = std::to_string(fraction);
        out += '.';
        // Restores zeros lost by treating the fraction as an integer: 1050000 gives fraction 5
        // with two digits, so one zero is added for "1.05M".
        out.append(static_cast<size_t>(digits) - text.size(), '0');
        out += text;
    }
    out += suffix;
    return out;
}

std::string Abbreviate(int number, bool floorThousands) {
    // The band is chosen before rounding, so a number that rounds up to the next unit keeps its
    // suffix, as 999999 does with "1000K". Larger bands are tested first.
    if (number < -999'999'999 || number > 999'999'999) return FormatScaled(number, 1'000'000'000, 3, 'B');
    if (number < -999'999 || number > 999'999) return FormatScaled(number, 1'000'000, 2, 'M');
    if (number >= -999 && number <= 999) return std::to_string(number);
    // Integer division truncates toward zero, and whole hundreds leave FormatScaled nothing to
    // round: -1599 becomes -1500 and prints as "-1.5K".
    if (floorThousands) number = number / 100 * 100;
    return FormatScaled(number, 1'000, 1, 'K');
}

// UTF-8 continuation bytes have 10 as their top two bits; any other byte counts as the start of a
// character.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

std::string GetAbbreviation(int number) { return Abbreviate(number, false); }

std::string GetAbbreviationRoundToFloor(int number) { return Abbreviate(number, true); }

std::string GetAbbreviation(std::string_view source, int length) {
    if (length < 3)
        throw std::invalid_argument("Extensions::GetAbbreviation: length must be at least 3, got " +
                                    std::to_string(length));
    // Room for the dots is taken off first; length 3 keeps no characters and turns any non-empty
    // text into "...".
    const size_t keep = static_cast<size_t>(length - 3);
    // Walk code points; `cut` is the byte where the kept characters end.
    size_t characters = 0;
    size_t cut = source.size();
    for (size_t i = 0; i < source.size(); ++i) {
        if (IsUtf8Continuation(source[i])) continue;
        // Records the byte where the first dropped character starts: with length 5, "abcd" has its
        // cut at byte 2 and gives "ab...".
        if (characters == keep) cut = i;
        ++characters;
    }
    if (characters <= keep) return std::string(source);
    std::string out(source.substr(0, cut));
    out += "...";
    return out;
}

std::string ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace) {
    const size_t at = source.rfind(find);
    if (at == std::string_view::npos) return std::string(source);
    std::string out;
    // Subtracting first cannot wrap, since a match proves that `find` is no longer than `source`.
    out.reserve(source.size() - find.size() + replace.size());
    out.append(source.substr(0, at));
    out.append(replace);
    out.append(source.substr(at + find.size()));
    return out;
}

std::string ToTovrikString(const Vector2& v) {
    std::string out = "(";
    detail::AppendNumber(out, v.x);
    out += "; ";
    detail::AppendNumber(out, v.y);
    out += ')';
    return out;
}

std::string ToTovrikString(const Vector3& v) {
    std::string out = "(";
    detail::AppendNumber(out, v.x);
    out += "; ";
    detail::AppendNumber(out, v.y);
    out += "; ";
    detail::AppendNumber(out, v.z);
    out += ')';
    return out;
}

namespace detail {

// One body for the four AppendNumber overloads; the header declares just those, so its templates
// do not need the conversion routine.
template <class T>
void AppendChars(std::string& out, T value) {
    char buffer[64];
    const auto result = ToChars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendNumber(std::string& out, double value) { AppendChars(out, value); }
void AppendNumber(std::string& out, float value) { AppendChars(out, value); }
void AppendNumber(std::string& out, long long value) { AppendChars(out, value); }
void AppendNumber(std::string& out, unsigned long long value) { AppendChars(out, value); }

void LogLine(std::string_view line) { Log::Info(line); }

void ThrowEmpty(const char* helper) {
    throw std::out_of_range(std::string("Extensions::") + helper + ": the collection is empty");
}

}  // namespace detail

int ToInt(float value) {
    // Converting NaN or an out-of-range float to int is undefined behaviour, so these cases are
    // settled before the cast.
    if (std::isnan(value)) return 0;
    // INT_MAX has no exact float, so the bound is 2^31 itself and is excluded with >=. The lower
    // bound, -2^31, is exact and a valid int, hence the strict < there.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

float GetWrappedAngle(float currentRotation) {
    // std::fmod keeps the sign of its first argument, so negative angles stay above -360 and are
    // not folded.
    const float r = std::fmod(currentRotation, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

Vector3 GetRandomVector3(float rangeValue) {
    // Three separate statements: the draws go to x, y and z in that order.
    const float x = GetRandom(rangeValue);
    const float y = GetRandom(rangeValue);
    const float z = GetRandom(rangeValue);
    return {x, y, z};
}

Vector3 GetRandomVector3(float rangeValue, int axisCount) {
    // Works as a bag of three values: three draws use up exactly one round, so each value lands on
    // one axis. With axisCount 1, the single random value is equally likely to be x, y or z.
    ExclusiveRandom<float> picker;
    // The comparison does the clamping: a negative axisCount fills in three zeros, one above 3
    // gives three random values.
    for (int i = 0; i < 3; ++i) picker.AddElement(i < axisCount ? GetRandom(rangeValue) : 0.0f);
    // Three separate statements: the draws go to x, y and z in that order.
    const float x = picker.GetNext();
    const float y = picker.GetNext();
    const float z = picker.GetNext();
    return {x, y, z};
}

Vector3 GetMean(std::span<const Vector3> points) {
    // Returns early because the division below would be by zero.
    if (points.empty()) return Vector3::Zero();
    Vector3 sum;
    for (const Vector3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

Random& ShuffleRandom() {
    // A function-local static is seeded once, on the first call, and later calls share its
    // sequence. The returned reference lets a caller reseed it; draws made from several threads
    // need their own locking.
    static Random random(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                         static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

std::vector<int> CreateFillFromToArray(int from, int to) {
    if (to < from)
        throw std::invalid_argument("Extensions::CreateFillFromToArray: to (" + std::to_string(to) +
                                    ") is less than from (" + std::to_string(from) + ")");
    std::vector<int> out;
    // The difference is taken in 64 bits because a range such as -2000000000 to 2000000000 is
    // wider than an int can hold.
    out.reserve(static_cast<size_t>(static_cast<int64_t>(to) - from));
    for (int64_t i = from; i < to; ++i) out.push_back(static_cast<int>(i));
    return out;
}

void FillFromTo(std::vector<int>& list, int from, int to) {
    // Existing elements stay in front; the list is not cleared.
    for (int64_t i = from; i < to; ++i) list.push_back(static_cast<int>(i));
}

int GetMinElement(std::span<const int> values) {
    // Starting from the largest int lets any smaller element replace it, and it is also the result
    // when there are none.
    int result = INT_MAX;
    for (int v : values)
        if (v < result) result = v;
    return result;
}

int GetMaxElement(std::span<const int> values) {
    int result = INT_MIN;
    for (int v : values)
        if (v > result) result = v;
    return result;
}

}  // namespace lh::Extensions
