// Numbers as text in the device's culture: its decimal separator for writing and reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The device's number culture. Owned by the engine; read on the game thread.
///
/// The default text form of a 32-bit float is the shortest text that reads back to the same
/// float, with the culture's decimal separator: "3.5" (or "3,5"), "-2", "0.00001", and
/// scientific form with a signed two-digit exponent below 1E-05 and from 1E+15 on: "1E+20",
/// "1.5E-07".
/// Infinities and NaN are written "Infinity", "-Infinity" and "NaN".
class Culture {
public:
    virtual ~Culture() = default;
    /// The decimal separator: '.' or ',' (for example).
    virtual char decimalSeparator() const = 0;
    /// The default text form of `value` (see above).
    virtual std::string formatFloat(float value) const = 0;
    /// A 32-bit float from the whole of `text`: optional surrounding blanks, an optional sign,
    /// digits with at most one decimal separator of this culture, an optional exponent
    /// ("e"/"E", optional sign, digits). Nothing when the text is anything else or out of the
    /// float's range; the infinity and NaN texts above are not numbers either, so what parses
    /// is always finite.
    virtual std::optional<float> parseFloat(std::string_view text) const = 0;
    /// A 32-bit signed whole number from the whole of `text` (optional blanks and sign, digits);
    /// nothing when it is anything else or out of range.
    virtual std::optional<std::int32_t> parseInt(std::string_view text) const = 0;
};

} // namespace platform
