// The browser build's float texts give exactly what this machine's C++ library gives, on random
// bit patterns of every kind of float and on the texts that from_chars must refuse or stop in.
#include "engine/web/libcxx/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace tests::web {
namespace {

using engine::web::libcxx::FloatStyle;
using engine::web::libcxx::readFloat;
using engine::web::libcxx::writeFloat;

// Draws random bit patterns, writes each as text in three styles and compares it with
// std::to_chars, then reads the shortest text back through readFloat. Bits must be as wide as
// Real, since std::bit_cast demands equal sizes; for float the cast keeps the low 32 of the 64
// random bits.
template <class Real, class Bits>
void writesAsTheLibraryDoes(int count) {
    // The fixed seed gives the same patterns on each run, so the index in a failure message finds
    // the value again.
    std::mt19937_64 random(7);
    const std::pair<std::chars_format, FloatStyle> styles[] = {{std::chars_format::scientific, FloatStyle::Scientific},
                                                                {std::chars_format::fixed, FloatStyle::Fixed}};
    for (int i = 0; i < count; ++i) {
        const Real value = std::bit_cast<Real>(static_cast<Bits>(random()));
        // A NaN equals nothing, itself included, so the read-back comparison below could not hold
        // for it.
        if (std::isnan(value)) continue;
        // Fixed style needs the room: a double near 1.8e308 has 309 digits before the point, and
        // one near 2.2e-308 takes about 327 characters with its sign.
        char expected[400], got[400];
        auto library = std::to_chars(expected, expected + sizeof expected, value);
        auto ours = writeFloat(got, got + sizeof got, value, FloatStyle::Shortest);
        ASSERT_EQ(std::string(expected, library.ptr), std::string(got, got + ours.used)) << "shortest, bits " << i;
        for (const auto& [format, style] : styles) {
            library = std::to_chars(expected, expected + sizeof expected, value, format);
            ours = writeFloat(got, got + sizeof got, value, style);
            ASSERT_EQ(std::string(expected, library.ptr), std::string(got, got + ours.used)) << "style " << int(style);
        }
        // And what was written reads back as the library reads it.
        const std::string text(expected, std::to_chars(expected, expected + sizeof expected, value).ptr);
        Real read = 0;
        ASSERT_EQ(readFloat(text.data(), text.data() + text.size(), read).ec, std::errc{});
        // The shortest text must still name exactly one value, hence equality without a tolerance.
        ASSERT_EQ(read, value) << text;
    }
}

TEST(FloatTextTest, FloatsAndDoublesAreWrittenAsTheLibraryWritesThem) {
    writesAsTheLibraryDoes<float, std::uint32_t>(200000);
    writesAsTheLibraryDoes<double, std::uint64_t>(50000);
}

TEST(FloatTextTest, ATooSmallBufferIsRefused) {
    // "1234.5" needs six characters and the buffer has three.
    char small[3];
    EXPECT_EQ(writeFloat(small, small + sizeof small, 1234.5f, FloatStyle::Shortest).ec, std::errc::value_too_large);
}

TEST(FloatTextTest, ParsingStopsAndFailsWhereTheLibraryDoes) {
    const char* texts[] = {"",     "-",     "+1",  " 1",   "1e",    "1e+",   "1.5e3x", ".5",   "5.",    "inf",
                           "-Infinity", "nan(abc)", "nanx", "1e-50", "1e50", "1e-40", "0x10", "00012", "-.e1",
                           "1e400", "1.e5", "INFx", "3.4028236e38", "-0"};
    for (const std::string text : texts) {
        // Both start from 7, so a parse that fails has to leave the same value behind as the
        // library does, not merely report the same error.
        float expected = 7.0f, got = 7.0f;
        const auto library = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto ours = readFloat(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(library.ec, ours.ec) << '"' << text << '"';
        // The stopping place is compared for successes and for out-of-range numbers such as
        // "1e50", but not where no number was found.
        if (library.ec != std::errc::invalid_argument) {
            EXPECT_EQ(library.ptr - text.data(), ours.used) << '"' << text << '"';
        }
        EXPECT_TRUE(expected == got || (std::isnan(expected) && std::isnan(got))) << '"' << text << '"';
        // -0 equals 0 under ==, so only the sign bit shows whether "-0" kept its minus.
        EXPECT_EQ(std::signbit(expected), std::signbit(got)) << '"' << text << '"';
    }
}

} // namespace
} // namespace tests::web
