#pragma once
// Number-to-text and bit conversions that every standard library we build with supports.
// The web toolchain's libc++ 13 lacks floating-point std::to_chars and std::bit_cast; there the
// float form prints the shortest %g precision that reads back exactly (9 digits for float, 17 for
// double), which is valid JSON and round-trips.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

namespace lh {

namespace detail {

// The fallbacks are always compiled so that a native test can hold them against the standard
// library's own conversions; only the web build calls them.

template <class T>
std::to_chars_result FallbackToChars(char* first, char* last, T value) {
    // The fewest significant digits that read back as the same value, as to_chars gives.
    const int most = sizeof(T) <= sizeof(float) ? 9 : 17;
    char buffer[64];
    int n = 0;
    for (int digits = 1; digits <= most; ++digits) {
        n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
    }
    // %g turns to an exponent once it passes the precision ("5.4e+02"); like to_chars, take
    // the plain form instead when it is not longer.
    if (const char* e = std::strchr(buffer, 'e'); e && n > 0) {
        const int exponent = std::atoi(e + 1);
        if (exponent >= 0 && exponent < most) {
            char plain[64];
            int digits = 1;
            for (const char* c = buffer; c < e; ++c) digits += (*c >= '0' && *c <= '9') ? 1 : 0;
            const int m = std::snprintf(plain, sizeof plain, "%.*g", std::max(digits - 1, exponent + 1),
                                        static_cast<double>(value));
            if (m > 0 && m <= n && !std::strchr(plain, 'e')) {
                std::memcpy(buffer, plain, static_cast<size_t>(m) + 1);
                n = m;
            }
        }
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buffer[i];
    return {first + n, std::errc()};
}

/// std::from_chars's contract for floating point through the C library: an optional '-' and
/// then a decimal number, "inf", "infinity" or "nan"; no leading white space or '+', no hex
/// (strtod would take "0x1p3" as 8 where from_chars stops after the "0"); a value out of the
/// type's range is result_out_of_range with `value` untouched, never infinity or zero
/// reported as success.
template <class T>
std::from_chars_result FallbackFromChars(const char* first, const char* last, T& value) {
    char buffer[128];
    size_t n = static_cast<size_t>(last - first);
    if (n == 0 || n >= sizeof buffer) return {first, std::errc::invalid_argument};
    const size_t body = first[0] == '-' ? 1 : 0;
    if (body >= n) return {first, std::errc::invalid_argument};
    const char lead = first[body];
    const bool number = (lead >= '0' && lead <= '9') || lead == '.';
    const bool word = lead == 'i' || lead == 'I' || lead == 'n' || lead == 'N';
    if (!number && !word) return {first, std::errc::invalid_argument};
    if (lead == '0' && body + 1 < n && (first[body + 1] == 'x' || first[body + 1] == 'X')) n = body + 1;
    for (size_t i = 0; i < n; ++i) buffer[i] = first[i];
    buffer[n] = '\0';
    char* end = nullptr;
    errno = 0;
    // Straight to the type: a float read through double can round twice and land one step off.
    T parsed;
    if constexpr (std::is_same_v<T, float>) parsed = std::strtof(buffer, &end);
    else if constexpr (std::is_same_v<T, double>) parsed = std::strtod(buffer, &end);
    else parsed = std::strtold(buffer, &end);
    const bool outOfRange = errno == ERANGE && (parsed == 0 || std::isinf(parsed));
    errno = 0;
    if (end == buffer) return {first, std::errc::invalid_argument};
    if (outOfRange) return {first + (end - buffer), std::errc::result_out_of_range};
    value = parsed;
    return {first + (end - buffer), std::errc()};
}

}  // namespace detail

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(first, last, value);
#else
    if constexpr (std::is_floating_point_v<T>) return detail::FallbackToChars(first, last, value);
    else return std::to_chars(first, last, value);
#endif
}

/// std::from_chars; for floating point where the library lacks it, the same contract through
/// the C library (see detail::FallbackFromChars).
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    if constexpr (std::is_floating_point_v<T>) return detail::FallbackFromChars(first, last, value);
    else return std::from_chars(first, last, value);
#endif
}

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace lh
