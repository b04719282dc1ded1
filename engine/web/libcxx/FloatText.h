// Shortest round-trip float text and strict float parsing with the rules of std::to_chars and
// std::from_chars, built on the C library, for a C++ library that lacks them (see ./charconv).
// The desktop's tests check them against the desktop's own std::to_chars and std::from_chars.
#pragma once

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::web::libcxx {

/// Where a conversion stopped and how it went, as std::to_chars_result and std::from_chars_result.
struct TextResult {
    std::ptrdiff_t used = 0;  ///< characters written or read
    std::errc ec{};
};

enum class FloatStyle { Shortest, Scientific, Fixed };

namespace detail {

template <class Real>
Real readBack(const char* text) {
    if constexpr (sizeof(Real) == sizeof(float)) return std::strtof(text, nullptr);
    else return static_cast<Real>(std::strtod(text, nullptr));
}

/// The fewest significant digits (correctly rounded, so the nearest such decimal) that read back
/// as `value`, written by printf as "d.ddde±XX"; returns the length.
template <class Real>
int shortestScientific(Real value, char* out, std::size_t size) {
    constexpr int maxDigits = std::numeric_limits<Real>::max_digits10;
    int length = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        length = std::snprintf(out, size, "%.*e", digits - 1, static_cast<double>(value));
        if (readBack<Real>(out) == value) break;
    }
    return length;
}

/// The scientific text "[-]d[.ddd]e±XX" of `value` in fixed notation. Where the digits end
/// before the point, every integer of that length that reads back is as short, and the nearest
/// one is the value itself, written out exactly.
template <class Real>
int scientificToFixed(Real value, std::string_view scientific, char* out, std::size_t size) {
    int n = 0;
    std::size_t i = 0;
    if (scientific[i] == '-') out[n++] = scientific[i++];
    char digits[64];
    int count = 0;
    const std::size_t mark = scientific.find('e');
    for (; i < mark; ++i) {
        if (scientific[i] != '.') digits[count++] = scientific[i];
    }
    const int exponent = std::atoi(std::string(scientific.substr(mark + 1)).c_str());
    if (exponent >= count - 1) return std::snprintf(out, size, "%.0f", static_cast<double>(value));
    // digits[0] stands at 10^exponent.
    if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int z = 0; z < -exponent - 1; ++z) out[n++] = '0';
        for (int d = 0; d < count; ++d) out[n++] = digits[d];
        return n;
    }
    for (int d = 0; d <= exponent; ++d) out[n++] = digits[d];
    out[n++] = '.';
    for (int d = exponent + 1; d < count; ++d) out[n++] = digits[d];
    return n;
}

} // namespace detail

/// Writes `value` into [first, last) as std::to_chars does: the shortest text that reads back
/// exactly, in fixed or scientific notation (Shortest: whichever is shorter, fixed on a tie).
template <class Real>
TextResult writeFloat(char* first, char* last, Real value, FloatStyle style) {
    char scientific[64];
    char fixed[400];
    const char* text = scientific;
    int length = 0;
    if (std::isnan(value)) {
        length = std::snprintf(scientific, sizeof scientific, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        length = std::snprintf(scientific, sizeof scientific, "%s", value < 0 ? "-inf" : "inf");
    } else {
        length = detail::shortestScientific(value, scientific, sizeof scientific);
        if (style != FloatStyle::Scientific) {
            const int fixedLength = detail::scientificToFixed(value, {scientific, static_cast<std::size_t>(length)}, fixed, sizeof fixed);
            if (style == FloatStyle::Fixed || fixedLength <= length) {
                text = fixed;
                length = fixedLength;
            }
        }
    }
    if (last - first < length) return {last - first, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {length, std::errc{}};
}

/// The length of the longest prefix of `text` that std::from_chars (general format) reads as a
/// number: [-] then digits with an optional point (one digit at least) and an optional complete
/// exponent, or inf, infinity, nan, nan(chars) in any case; 0 when none.
inline std::size_t numberPrefix(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const auto isDigit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto word = [&](std::size_t at, std::string_view w) {
        if (text.size() - at < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k) {
            if ((text[at + k] | 0x20) != w[k]) return false;
        }
        return true;
    };
    if (word(i, "infinity")) return i + 8;
    if (word(i, "inf")) return i + 3;
    if (word(i, "nan")) {
        std::size_t j = i + 3;
        if (j < text.size() && text[j] == '(') {
            std::size_t k = j + 1;
            while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) ++k;
            if (k < text.size() && text[k] == ')') return k + 1;
        }
        return j;
    }
    std::size_t digits = 0;
    for (; isDigit(i); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; isDigit(i); ++i) ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (isDigit(j)) {
            while (isDigit(j)) ++j;
            i = j;
        }
    }
    return i;
}

/// Reads a number from [first, last) as std::from_chars (general format) does: nothing is
/// skipped, no '+' or hexadecimal prefix; a value past the type's range is
/// result_out_of_range and leaves `value` unchanged.
template <class Real>
TextResult readFloat(const char* first, const char* last, Real& value) {
    const std::size_t length = numberPrefix({first, static_cast<std::size_t>(last - first)});
    if (length == 0) return {0, std::errc::invalid_argument};
    char small[128];
    std::string copy;
    const char* text = small;
    if (length < sizeof small) {
        std::memcpy(small, first, length);
        small[length] = '\0';
    } else {
        copy.assign(first, length);
        text = copy.c_str();
    }
    errno = 0;
    const Real read = detail::readBack<Real>(text);
    // The C library also flags a subnormal result; only a value that became 0 or infinite is out of range.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) return {static_cast<std::ptrdiff_t>(length), std::errc::result_out_of_range};
    value = read;
    return {static_cast<std::ptrdiff_t>(length), std::errc{}};
}

} // namespace engine::web::libcxx
