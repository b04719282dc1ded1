// A number culture given by its decimal separator: float and integer text both ways.
#include "engine/core/NumberCulture.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::core {

namespace {

// Plain notation is kept for decimal exponents in this range, as in "0.0001" and "123456789".
constexpr int plainFromExponent = -5;
constexpr int plainBelowExponent = 15;

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Lays out the shortest digits `digits` (no point) with decimal exponent `exponent` of the first digit.
std::string layOut(bool negative, const std::string& digits, int exponent, char separator) {
    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent >= plainFromExponent && exponent < plainBelowExponent) {
        if (exponent < 0) {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (exponent + 1 >= count) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
            out += separator;
            out += digits.substr(static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }
    out += digits[0];
    if (count > 1) {
        out += separator;
        out += digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// Checks the grammar of a decimal number with `separator` and returns it with a point instead,
// ready for from_chars; empty when the text is not such a number.
std::string normalised(std::string_view text, char separator) {
    std::string out;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) out += text[i];
    if (i < text.size() && text[i] == separator) {
        out += '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) out += text[i];
    }
    if (digits == 0) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        std::size_t exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits) out += text[i];
        if (exponentDigits == 0) return {};
    }
    return i == text.size() ? out : std::string{};
}

} // namespace

void NumberCulture::setDecimalSeparator(char separator) {
    assert(!isDigit(separator) && separator != '+' && separator != '-' && separator != 'e' && separator != 'E' &&
           "a decimal separator must not be a digit, a sign or an exponent mark");
    separator_ = separator;
}

std::string NumberCulture::formatFloat(float value) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = text.front() == '-';
    const std::size_t mark = text.find('e');
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, mark - (negative ? 1 : 0))) {
        if (isDigit(c)) digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string_view exponentText = text.substr(mark + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    return layOut(negative, digits, exponent, separator_);
}

std::optional<float> NumberCulture::parseFloat(std::string_view text) const {
    // "Infinity" and "NaN" are what formatFloat writes for them, but no position or count is
    // either: a reply with one would put an object nowhere, so it does not read as a number.
    text = trimBlanks(text);
    const std::string plain = normalised(text, separator_);
    if (plain.empty()) return std::nullopt;
    float value = 0.0f;
    const auto parsed = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> NumberCulture::parseInt(std::string_view text) const {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace engine::core
