// The sounds the shipped catalogue names are there, reached by name, and read as small PCM WAVs.
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tests::audio {
namespace {

using platform::ResourceKind;

// The test opens the shipped asset catalogue, resolves four sounds by name to files, and checks
// the header fields of each at fixed offsets. little() builds a number from bytes stored lowest
// first: 44 AC 00 00 in hex gives 68 + 172 * 256 = 44100. It does no bounds check, so the caller
// must first make sure the bytes are there, and a width above 4 would not fit the result.
std::uint32_t little(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // Going through unsigned char matters where char is signed: a byte of 0x80 or more would
        // otherwise extend its sign and set all the higher bits.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

TEST(ShippedSounds, EachCatalogueSoundIsASmallPcmWav) {
    platform::ComponentRegistry registry;
    engine::runtime::registerComponents(registry, {});
    const auto opened = engine::scene::SceneLibrary::open(ORVBALL_ASSETS_DIR, registry);
    ASSERT_TRUE(opened.library) << opened.error;
    for (const char* name : {"bedna", "final", "gem", "deska"}) {
        const auto file = opened.library->resourceFile(ResourceKind::Sound, name);
        ASSERT_TRUE(file) << name << ": not in the catalogue";
        std::ifstream in(*file, std::ios::binary);
        ASSERT_TRUE(in) << name << ": " << file->generic_string() << " does not open";
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // This must stop the test, since the reads below index up to byte 27 without checking.
        ASSERT_GE(bytes.size(), 44u) << name << ": shorter than a WAV header";
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
        // The format chunk has to come directly after the WAVE tag, because the offsets 20 (format
        // code) and 24 (sample rate) hold only then.
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << name;
        EXPECT_EQ(little(bytes, 20, 2), 1u) << name << ": expected plain PCM";
        EXPECT_GT(little(bytes, 24, 4), 0u) << name << ": no sample rate";
        EXPECT_LT(bytes.size(), 50u * 1024u) << name << ": a sound effect should stay small";
    }
}

} // namespace
} // namespace tests::audio
