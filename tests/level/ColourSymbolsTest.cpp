// "Colour symbols" on the test level: every crate, lit LED and board icon draws its colour's own shape.
#include "ball/ColourSet.h"
#include "engine/core/GuiPass.h"
#include "engine/render/MeshRendererComponent.h"
#include "menus/ColourSymbols.h"
#include "tests/ball/ContactLevel.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tests {
namespace {

using ball::CrateColour;

/// A symbol as drawn, sampled on a grid of `side` x `side` cells over the square about the
/// picture's middle that just holds it, so that the shapes of pictures of different sizes (a
/// crate's, an LED's) compare and a bar stays a bar.
constexpr int side = 24;
using Shape = std::array<bool, side * side>;

bool differ(const unsigned char* a, const unsigned char* b, int by) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > by) return true;
    }
    return false;
}

Shape sampled(const Picture& picture, const std::vector<bool>& inked) {
    const int cx = picture.width / 2, cy = picture.height / 2;
    int reach = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (inked[static_cast<std::size_t>(y * picture.width + x)]) {
                reach = std::max({reach, std::abs(x - cx) + 1, std::abs(y - cy) + 1});
            }
        }
    }
    Shape shape{};
    for (int gy = 0; reach > 0 && gy < side; ++gy) {
        for (int gx = 0; gx < side; ++gx) {
            const int x = std::clamp(cx - reach + (2 * gx + 1) * reach / side, 0, picture.width - 1);
            const int y = std::clamp(cy - reach + (2 * gy + 1) * reach / side, 0, picture.height - 1);
            shape[static_cast<std::size_t>(gy * side + gx)] = inked[static_cast<std::size_t>(y * picture.width + x)];
        }
    }
    return shape;
}

/// A crate's symbol: where the twin differs from the plain crate, the pixels of the colour that
/// most of them have (the symbol's ink, not its outline).
Shape crateSymbol(const Picture& plain, const Picture& twin) {
    const int scale = plain.width > 0 ? twin.width / plain.width : 0;
    std::vector<bool> changed(static_cast<std::size_t>(twin.width * twin.height));
    std::map<int, int> colours;
    for (int y = 0; scale > 0 && y < twin.height; ++y) {
        for (int x = 0; x < twin.width; ++x) {
            const unsigned char* a = twin.at(x, y);
            if (!differ(a, plain.at(x / scale, y / scale), 4)) continue;
            changed[static_cast<std::size_t>(y * twin.width + x)] = true;
            ++colours[(a[0] >> 4) << 8 | (a[1] >> 4) << 4 | (a[2] >> 4)];
        }
    }
    if (colours.empty()) return {};
    const int mode = std::max_element(colours.begin(), colours.end(), [](auto& l, auto& r) { return l.second < r.second; })->first;
    const unsigned char ink[3] = {static_cast<unsigned char>((mode >> 8) * 16 + 8),
                                  static_cast<unsigned char>(((mode >> 4) & 15) * 16 + 8),
                                  static_cast<unsigned char>((mode & 15) * 16 + 8)};
    std::vector<bool> inked(changed.size());
    for (int y = 0; y < twin.height; ++y) {
        for (int x = 0; x < twin.width; ++x) {
            const auto i = static_cast<std::size_t>(y * twin.width + x);
            inked[i] = changed[i] && !differ(twin.at(x, y), ink, 48);
        }
    }
    return sampled(twin, inked);
}

/// A lit LED's symbol: what shines, brighter than its dark glass.
Shape ledSymbol(const Picture& twin) {
    std::vector<bool> lit(static_cast<std::size_t>(twin.width * twin.height));
    for (int y = 0; y < twin.height; ++y) {
        for (int x = 0; x < twin.width; ++x) {
            const unsigned char* a = twin.at(x, y);
            lit[static_cast<std::size_t>(y * twin.width + x)] = std::max({a[0], a[1], a[2]}) > 100;
        }
    }
    return sampled(twin, lit);
}

/// Cells in both over cells in either: 1 for the same shape.
double cellOverlap(const Shape& a, const Shape& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

Shape quarterTurn(const Shape& a) {
    Shape out{};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) out[static_cast<std::size_t>(x * side + (side - 1 - y))] = a[static_cast<std::size_t>(y * side + x)];
    }
    return out;
}

/// The overlap of the likest of b's four quarter turns: the faces of a box show their picture
/// turned by quarters, so a shape is itself however a face turns it.
double overlap(const Shape& a, Shape b) {
    double best = 0.0;
    for (int turn = 0; turn < 4; ++turn, b = quarterTurn(b)) best = std::max(best, cellOverlap(a, b));
    return best;
}

/// Two shapes overlap less than this (cells in both over cells in either). The likest pair that
/// still reads apart, a circle and a square of the same reach, differs only in the square's
/// corners: in theory 0.79, on the LED's few pixels about 0.84.
constexpr double kAlike = 0.88;

class ColourSymbolsTest : public ContactLevel {
protected:
    void playWithSymbols(bool on) {
        store().setInt("coloursymbols", on ? 1 : 0);
        play();
    }
    /// The texture that the screen shows for `texture` with the set the game chose.
    std::string drawn(const platform::TextureRef& texture) { return game().render().drawnTexture(texture).name; }
    /// The picture drawn for the texture named `plainName`, and the plain one.
    Picture picture(const std::string& name) {
        const auto file = library->resourceFile(platform::ResourceKind::Texture, name);
        EXPECT_TRUE(file) << name;
        return file ? Picture::load(*file, 4) : Picture{};
    }
    Shape crateDrawn(const std::string& plainName) {
        return crateSymbol(picture(plainName), picture(drawn(platform::TextureRef{plainName})));
    }
    Shape ledDrawn(const std::string& plainName) { return ledSymbol(picture(drawn(platform::TextureRef{plainName}))); }
    static std::string key(CrateColour colour) { return std::string(ball::colourInfo(colour).key); }
    static std::string crateName(CrateColour colour) {
        std::string k = key(colour);
        k[0] = static_cast<char>(k[0] - 'a' + 'A');
        return "Bedna" + k;
    }
};

TEST_F(ColourSymbolsTest, TheEightShapesAreDistinctAsDrawnAndEachCrateLedAndIconShowsItsOwn) {
    playWithSymbols(true);
    ASSERT_EQ(game().render().textureSet(), menus::ColourSymbols::textureSet);
    std::map<CrateColour, Shape> crates;
    std::map<CrateColour, Shape> leds;
    for (CrateColour colour : ball::savedOrder) {
        // The crate as it stands, then the LED that picking it up lit.
        platform::MeshRenderer& crate = renderer(crateName(colour));
        ASSERT_EQ(crate.texture().name, "bedna" + key(colour)) << "the scene's own name stays";
        EXPECT_EQ(drawn(crate.texture()), "bedna" + key(colour) + "symbol") << key(colour);
        crates[colour] = crateDrawn(crate.texture().name);
        touch(crateName(colour));
        const platform::MeshRenderer* led = (player().*ball::colourInfo(colour).led).get()->getComponent<platform::MeshRenderer>();
        ASSERT_NE(led, nullptr);
        EXPECT_EQ(drawn(led->texture()), "led" + key(colour) + "symbol") << key(colour) << ": the lit LED";
        leds[colour] = ledDrawn(led->texture().name);
    }
    for (CrateColour a : ball::savedOrder) {
        // Of the eight crates' shapes, the LED's is most like its own crate's.
        CrateColour likest = a;
        for (CrateColour b : ball::savedOrder) {
            if (overlap(leds[a], crates[b]) > overlap(leds[a], crates[likest])) likest = b;
        }
        EXPECT_EQ(key(likest), key(a)) << "the lit LED's shape is most like another colour's crate";
        for (CrateColour b : ball::savedOrder) {
            if (a >= b) continue;
            EXPECT_LT(overlap(crates[a], crates[b]), kAlike) << key(a) << " and " << key(b) << ": crates look alike";
            EXPECT_LT(overlap(leds[a], leds[b]), kAlike) << key(a) << " and " << key(b) << ": LEDs look alike";
        }
    }

    // The icons on screen while the ball stands on a board it cannot satisfy, and over the boards.
    for (CrateColour colour : ball::savedOrder) player().*ball::colourInfo(colour).flag = false;
    touch("BoardGreenBlue");
    const auto& calls = engine().guiPass().calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) EXPECT_EQ(drawn(platform::TextureRef{call.name}), call.name + "symbol");
    int signs = 0;
    for (const auto* mesh : game().render().meshRenderers()) {
        if (mesh->object().name() != "BoardSign") continue;
        ++signs;
        EXPECT_EQ(drawn(mesh->texture()), mesh->texture().name + "symbol");
    }
    EXPECT_GT(signs, 0) << "no icons over the boards";
}

TEST_F(ColourSymbolsTest, OffEveryPictureIsDrawnAsNamed) {
    playWithSymbols(false);
    EXPECT_EQ(game().render().textureSet(), "");
    touch("BednaZelena");
    EXPECT_EQ(drawn(renderer("BednaModra").texture()), "bednamodra");
    EXPECT_EQ(drawn(player().texturaZelena), "ledzelena");
    // Turned on mid-level, from the next frame.
    menus::ColourSymbols::choose(engine(), true);
    EXPECT_EQ(drawn(renderer("BednaModra").texture()), "bednamodrasymbol");
    EXPECT_EQ(store().getInt("coloursymbols"), 1);
}

} // namespace
} // namespace tests
