// What a level shows and plays when a checkpoint box is taken and when the ball dies and rises.
#include "ball/OrvPlayer.h"
#include "combat/Fighter.h"
#include "engine/audio/AudioSourceComponent.h"
#include "menus/CheckpointMarks.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

#include <cmath>

namespace tests {
namespace {

// Causes an event in a running level, then reads the head-up texts, the flash colour and the play
// counts of the sounds. The ball is put straight into a checkpoint box, the death sequence is
// started by hand, and the health is written into the fighter, so no test depends on steering the
// ball. Checks come both right after the event and some time later, since the message and the
// flash must go while the flag must stay.
class Feedback : public MenuFixture {
protected:
    std::uint32_t plays(const std::string& path) {
        platform::Object* o = ui().object().findChild(path);
        const auto* source = o ? o->getComponent<engine::audio::AudioSourceComponent>() : nullptr;
        // 9999 marks a missing child or sound source. The tests expect 0 or 1, so a missing sound
        // fails even the check that it has not played yet.
        return source ? source->plays() : 9999u;
    }
    std::string message() { return object("HudMessage").getComponent<platform::Text>()->text(); }
    float flashAlpha() { return object("FlashPanel").getComponent<platform::Image>()->color().a; }
};

TEST_F(Feedback, ATakenBoxLeavesAFlagOnItsGroundAndSaysCheckpoint) {
    load("level1e");
    advance(2.5);
    const std::vector<platform::Object*> boxes = engine().findAllWithTag("resumebox");
    ASSERT_GE(boxes.size(), 2u);
    const platform::Vec3 at = boxes[0]->position();
    // Half the box's height below its centre: a box at y 2 with height 1 stands on ground at 1.5.
    // Both values are taken now because the box is gone once the ball takes it.
    const float ground = at.y - boxes[0]->lossyScale().y * 0.5f;
    EXPECT_EQ(engine().find("CheckpointFlag"), nullptr) << "no flag before a box is taken";
    EXPECT_EQ(message(), "");
    object("aPlayer").setPosition(at);
    step(3);
    platform::Object* flag = engine().find("CheckpointFlag");
    ASSERT_NE(flag, nullptr);
    EXPECT_NEAR(flag->position().x, at.x, 1e-3);
    EXPECT_NEAR(flag->position().y, ground, 1e-3);
    EXPECT_NEAR(flag->position().z, at.z, 1e-3);
    EXPECT_EQ(message(), "Checkpoint");
    EXPECT_EQ(plays("CheckpointMarks"), 1u);
    // The earlier list is used only for its size here, as its first entry points to the box that
    // was taken.
    EXPECT_EQ(engine().findAllWithTag("resumebox").size(), boxes.size() - 1) << "the box itself is gone, as before";
    advance(3.0);
    EXPECT_EQ(message(), "") << "the line goes away";
    EXPECT_NE(engine().find("CheckpointFlag"), nullptr) << "the flag stays";
    EXPECT_EQ(ui().object().findChild("CheckpointMarks")->getComponent<menus::CheckpointMarks>()->taken(), 1);
}

TEST_F(Feedback, DeathFlashesRedWithItsSoundAndTheRiseFollowsWithItsOwn) {
    load("level1e");
    advance(2.5);
    auto* player = object("aPlayer").getComponent<ball::OrvPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(flashAlpha(), 0.0f);
    // Starts the sequence directly on the player, so the test needs no deadly ground and knows the
    // frame in which the death begins.
    player->startSequence("DieAndRise", player->DieAndRise());
    step(1);
    EXPECT_GT(flashAlpha(), 0.3f) << "the red flash";
    EXPECT_GT(object("FlashPanel").getComponent<platform::Image>()->color().r, 0.5f);
    EXPECT_EQ(plays("FlashPanel/DeathSound"), 1u);
    EXPECT_EQ(plays("FlashPanel/RiseSound"), 0u) << "the rise sound waits for the flash to fade";
    advance(0.5);
    EXPECT_EQ(plays("FlashPanel/RiseSound"), 1u);
    advance(1.0);
    EXPECT_EQ(flashAlpha(), 0.0f) << "nothing is left over the view";
    // Still one after the whole sequence: the rise must not play the death sound again.
    EXPECT_EQ(plays("FlashPanel/DeathSound"), 1u);
}

TEST_F(Feedback, MonsterLevelsShowTheBallsHealthAndOthersDoNot) {
    load("level1e");
    step(2);
    EXPECT_EQ(object("BallHealth").getComponent<platform::Text>()->text(), "") << "no monsters, no health";
    load("level5");
    step(2);
    auto* fighter = object("aPlayer").getComponent<combat::Fighter>();
    ASSERT_NE(fighter, nullptr) << "the monster levels' ball fights";
    // Built from the fighter's own fields, so the test does not fix how much health the ball has.
    const std::string full = "Health " + std::to_string(fighter->health) + "/" + std::to_string(fighter->maxHealth);
    EXPECT_EQ(object("BallHealth").getComponent<platform::Text>()->text(), full);
    // Written straight into the field, without a fight, so the text can only be right if the
    // display reads the health again.
    fighter->health = 3;
    step(1);
    EXPECT_EQ(object("BallHealth").getComponent<platform::Text>()->text(), "Health 3/" + std::to_string(fighter->maxHealth));
}

} // namespace
} // namespace tests
