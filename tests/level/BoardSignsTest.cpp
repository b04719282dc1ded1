// The crate pictures over the shut boards of a real level: one per demanded colour, lit once carried, gone once open.
#include "ball/OrvPlayer.h"
#include "level/DetekcniDeskaMrize.h"
#include "platform/Render.h"
#include "tests/support/GameFixture.h"

#include <map>
#include <string>

namespace tests {
namespace {

class BoardSignsTest : public GameFixture {
protected:
    // The icons standing over `board`, by the crate picture they show.
    std::map<std::string, platform::MeshRenderer*> iconsOver(const platform::Object& board) {
        std::map<std::string, platform::MeshRenderer*> icons;
        for (platform::Object* root : engine().roots()) {
            if (root->name() != "BoardSign" || !root->activeSelf()) continue;
            const platform::Vec3 d = root->position() - board.position();
            if (std::abs(d.x) > 2.0f || std::abs(d.z) > 2.0f) continue;
            auto* mesh = root->getComponent<platform::MeshRenderer>();
            if (mesh) icons[mesh->texture().name] = mesh;
        }
        return icons;
    }
};

TEST_F(BoardSignsTest, EachShutBoardShowsItsDemandsLitWhenCarriedAndNoneOnceOpen) {
    load("level1e");
    step(2);
    // The first board asks for green; the second for blue and yellow.
    platform::Object& first = object("Board01");
    platform::Object& second = object("Board02");
    auto* firstBoard = first.getComponent<level::DetekcniDeskaMrize>();
    ASSERT_NE(firstBoard, nullptr);
    ASSERT_TRUE(firstBoard->demands(ball::CrateColour::Zelena));
    EXPECT_FALSE(firstBoard->demands(ball::CrateColour::Modra));

    auto icons = iconsOver(first);
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_EQ(icons.count("bednazelena"), 1u);
    EXPECT_LT(icons["bednazelena"]->color().r, 0.5f) << "dim: the ball has no green yet";
    const auto second0 = iconsOver(second);
    EXPECT_EQ(second0.size(), 2u);
    EXPECT_EQ(second0.count("bednamodra") + second0.count("bednazluta"), 2u);

    object("aPlayer").getComponent<ball::OrvPlayer>()->zelena = true;
    step(1);
    EXPECT_EQ(iconsOver(first)["bednazelena"]->color().r, 1.0f) << "lit: the ball carries green";

    firstBoard->branaScript->jeDole = true;
    step(1);
    EXPECT_TRUE(iconsOver(first).empty()) << "an open board asks for nothing";
    EXPECT_EQ(iconsOver(second).size(), 2u) << "the others still show theirs";
}

} // namespace
} // namespace tests
