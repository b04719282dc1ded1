// Float and integer text in a culture: the default float text and what parses back.
#include "engine/core/NumberCulture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks float and integer text in both directions through table-driven rows, each row giving a
// text and the expected outcome. Formatting and parsing are tested apart, then joined in a round
// trip where the text one culture writes must give back the same float. The two sides are not
// mirror images: infinities and NaN are written as words, but parsing refuses those words, so the
// round trip uses finite values alone.
TEST(NumberCultureTest, WritesTheShortestTextWithTheCulturesSeparator) {
    struct Row {
        float value;
        char separator;
        const char* text;
    };
    // Plain digits run from 0.00001 up to 1e14; 0.000001 and 1e15 already switch to an exponent
    // with a sign and at least two digits. The separator also applies inside an exponent form, as
    // in "1,5E-07".
    const Row rows[] = {
        {3.5f, '.', "3.5"},          {3.5f, ',', "3,5"},           {-2.0f, '.', "-2"},
        {0.1f, '.', "0.1"},          {0.0001f, ',', "0,0001"},     {0.00001f, '.', "0.00001"},  {0.000001f, '.', "1E-06"},
        {1.5e-7f, ',', "1,5E-07"},   {123456.7f, '.', "123456.7"}, {1e14f, '.', "100000000000000"},
        {1e15f, '.', "1E+15"},       {1e20f, '.', "1E+20"},        {-3.4028235e38f, '.', "-3.4028235E+38"},
        {0.0f, '.', "0"},            {16777216.0f, '.', "16777216"},
        {std::numeric_limits<float>::infinity(), '.', "Infinity"},
        {-std::numeric_limits<float>::infinity(), ',', "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), '.', "NaN"},
    };
    for (const Row& row : rows) {
        engine::core::NumberCulture culture(row.separator);
        EXPECT_EQ(culture.formatFloat(row.value), row.text) << row.text;
    }
}

TEST(NumberCultureTest, WrittenTextReadsBackToTheSameFloat) {
    for (char separator : {'.', ','}) {
        engine::core::NumberCulture culture(separator);
        // Includes the largest finite float and the smallest normal one, where a lost digit would
        // show first.
        for (float value : {3.5f, -2.0f, 0.1f, 1e-30f, 1e20f, 123456.7f, 3.4028235e38f, 1.17549435e-38f}) {
            const auto back = culture.parseFloat(culture.formatFloat(value));
            // Must be an ASSERT: the next line dereferences the optional.
            ASSERT_TRUE(back) << culture.formatFloat(value);
            EXPECT_EQ(*back, value) << culture.formatFloat(value);
        }
    }
}

TEST(NumberCultureTest, ReadsOnlyNumbersOfItsOwnCulture) {
    struct Row {
        const char* text;
        char separator;
        bool number;
        float value;
    };
    // Outer whitespace and a leading plus are accepted, trailing letters are not. "1e39" is beyond
    // the float maximum of about 3.4e38 and is refused rather than turned into infinity.
    const Row rows[] = {
        {"3.5", '.', true, 3.5f},     {"3,5", ',', true, 3.5f},     {"3.5", ',', false, 0},
        {"3,5", '.', false, 0},       {" -2\n", '.', true, -2.0f},  {"+7", '.', true, 7.0f},
        {"1E+20", '.', true, 1e20f},  {"1e-3", '.', true, 0.001f},  {".5", '.', true, 0.5f},
        {"", '.', false, 0},          {"not found\n", '.', false, 0}, {"1.5x", '.', false, 0},
        {"1e", '.', false, 0},        {"--1", '.', false, 0},       {"1e39", '.', false, 0},
        {"inf", '.', false, 0},       {"0x10", '.', false, 0},      {"NaN", '.', false, 0},
        {"Infinity", '.', false, 0},  {"-Infinity", ',', false, 0}, {" +Infinity", '.', false, 0},
        {"nan", '.', false, 0},       {"-1e39", '.', false, 0},
    };
    for (const Row& row : rows) {
        engine::core::NumberCulture culture(row.separator);
        const auto value = culture.parseFloat(row.text);
        EXPECT_EQ(value.has_value(), row.number) << "\"" << row.text << "\" with '" << row.separator << "'";
        // Rows that are not numbers carry a dummy 0, which is never compared.
        if (value && row.number) {
            EXPECT_EQ(*value, row.value) << row.text;
        }
    }
}

TEST(NumberCultureTest, ReadsWholeNumbersOfThirtyTwoBits) {
    struct Row {
        const char* text;
        bool number;
        std::int32_t value;
    };
    // 2147483647 is the largest 32-bit value; one more is refused, not wrapped.
    const Row rows[] = {{"42", true, 42},        {" -7 ", true, -7},       {"+3", true, 3},
                        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"1.0", false, 0},
                        {"", false, 0},          {"++3", false, 0},        {"3 4", false, 0}};
    engine::core::NumberCulture culture;
    for (const Row& row : rows) {
        const auto value = culture.parseInt(row.text);
        EXPECT_EQ(value.has_value(), row.number) << "\"" << row.text << "\"";
        if (value && row.number) {
            EXPECT_EQ(*value, row.value) << row.text;
        }
    }
}

} // namespace
