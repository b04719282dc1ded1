// A number culture given by its decimal separator: float and integer text both ways.
#pragma once

#include "platform/Culture.h"

namespace engine::core {

/// The culture of a device, reduced to what number text needs. The headless layer starts with
/// the point culture; tests and device layers set another separator.
class NumberCulture final : public platform::Culture {
public:
    explicit NumberCulture(char decimalSeparator = '.') : separator_(decimalSeparator) {}

    /// Sets the decimal separator; it must not be a digit, a sign or 'e'/'E'.
    void setDecimalSeparator(char separator);

    char decimalSeparator() const override { return separator_; }
    std::string formatFloat(float value) const override;
    std::optional<float> parseFloat(std::string_view text) const override;
    std::optional<std::int32_t> parseInt(std::string_view text) const override;

private:
    char separator_;
};

} // namespace engine::core
