// Detection boards, their gates and the LEDs on the test level, with the ball placed on the boards.
#include "controller/OrvUI.h"
#include "engine/core/GuiPass.h"
#include "level/DetekcniDeskaMrize.h"
#include "level/GateGoDown.h"
#include "tests/ball/ContactLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tests {
namespace {

using engine::core::GuiPass;
using platform::Color;
using platform::ScreenRect;
using platform::Vec3;

// The colour of a dark LED's renderer, checked together with its texture "ledcerna".
constexpr Color black{0, 0, 0, 1};

// Fixture that finds boards, gates and sounds by object name and reads back the pictures drawn
// while the ball stands on a board. The lookups dereference the component at once, so the named
// object must carry it.
class BoardTest : public ContactLevel {
protected:
    level::DetekcniDeskaMrize& board(const std::string& name) {
        return *object(name).getComponent<level::DetekcniDeskaMrize>();
    }
    level::GateGoDown& gate(const std::string& name) { return *object(name).getComponent<level::GateGoDown>(); }
    engine::audio::AudioSourceComponent& boardSound(const std::string& name) {
        return *object(name).getComponent<engine::audio::AudioSourceComponent>();
    }
    /// The pictures drawn in the last immediate-mode pass, in order.
    std::vector<GuiPass::Call> icons() { return engine().guiPass().calls(); }
    // Sets the carried flags straight on the player, without touching a crate.
    void give(std::initializer_list<bool ball::OrvPlayer::*> flags) {
        for (auto flag : flags) player().*flag = true;
    }
};

GuiPass::Call icon(const char* picture, float x, float y, float side) {
    return {GuiPass::Call::Kind::Texture, ScreenRect{x, y, side, side}, picture};
}

// Compares call by call, so the drawing order counts as well as the places. The sizes are asserted
// first because the loop indexes `got` by the length of `want`; that assertion leaves only this
// helper, not the calling test.
void expectIcons(const std::vector<GuiPass::Call>& got, const std::vector<GuiPass::Call>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, GuiPass::Call::Kind::Texture) << "icon " << i;
        EXPECT_EQ(got[i].name, want[i].name) << "icon " << i;
        EXPECT_NEAR(got[i].rect.x, want[i].rect.x, 1e-3f) << want[i].name;
        EXPECT_NEAR(got[i].rect.y, want[i].rect.y, 1e-3f) << want[i].name;
        EXPECT_NEAR(got[i].rect.width, want[i].rect.width, 1e-3f) << want[i].name;
        EXPECT_NEAR(got[i].rect.height, want[i].rect.height, 1e-3f) << want[i].name;
    }
}

// Runs one visit to a board per row: carry colours, step on, check gate, sound, section, flags,
// LEDs and icons, then step off. The icon places are shares of the screen: at 1280 x 720 the side
// is 0.1 * 1280 = 128, the left shift 0.05 * 1280 = 64 or 0.001 * 1280 = 1.28, and the rows lie at
// 0.1 * 720 = 72 and 0.2 * 720 = 144.
TEST_F(BoardTest, ABoardOpensItsGateOnlyWhenTheBallCarriesEveryDemandedColour) {
    using P = ball::OrvPlayer;
    struct Row {
        const char* name;
        const char* board;
        std::vector<bool P::*> carried;
        bool opens;
        std::vector<bool P::*> left;       ///< flags the ball still holds afterwards, besides white
        std::vector<const char*> darkLeds; ///< LEDs the board turned dark
        std::vector<GuiPass::Call> drawn;  ///< icons while the ball stands on the board
    };
    // 1280 x 720: the middle is 640, an icon 128 pixels square.
    const std::vector<Row> rows = {
        {"empty demand", "BoardEmpty", {}, true, {}, {}, {}},
        {"green of green and blue", "BoardGreenBlue", {&P::zelena}, false, {&P::zelena}, {},
         {icon("bednamodra", 640 - 1.28f, 144, 128)}},
        {"nothing of green and blue", "BoardGreenBlue", {}, false, {},
         {}, {icon("bednazelena", 640 - 64, 72, 128), icon("bednamodra", 640 - 1.28f, 144, 128)}},
        {"green, red and white on green and red", "BoardGreenRed", {&P::zelena, &P::cervena, &P::bila}, true,
         {&P::bila}, {"LEDZelena", "LEDCervena"}, {}},
        {"a board with no gate", "BoardNoGate", {}, false, {}, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows rely on play() starting over: the second row ends with green still held, and
        // the third, carrying nothing, expects it gone.
        play();
        for (auto flag : r.carried) player().*flag = true;
        // Touching the white crate gives white and lights its LED in each row. No board in the
        // table demands white, so it serves as the colour that must survive an opening.
        touch("BednaBila");
        leave();
        const std::vector<bool P::*> all = {&P::zelena, &P::cervena, &P::modra, &P::zluta,
                                            &P::fialova, &P::bila, &P::azurova, &P::oranzova};
        // Taken before the touch, because the board has already dipped when touch() returns.
        const Vec3 start = object(r.board).position();
        touch(r.board);
        EXPECT_NEAR(object(r.board).position().y, start.y - 0.1f, 1e-5f) << "the board dips under the ball";
        const bool hasGate = board(r.board).branaScript.get() != nullptr;
        // A board may have no gate, so jeDole is read only behind the hasGate test; such a row
        // counts as not opening.
        EXPECT_EQ(hasGate && board(r.board).branaScript->jeDole, r.opens);
        EXPECT_EQ(boardSound(r.board).plays(), r.opens ? 1u : 0u);
        // A board that stays shut leaves the section at 1, where the level starts.
        EXPECT_EQ(ui().checkpoint, r.opens ? board(r.board).checkpoint : 1);
        if (r.opens) {
            EXPECT_EQ(player().latestCheckpoint, ball().position()) << "the rise point is where the ball stood";
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            // White is held in any case, the others only if listed in `left`. In the row that
            // carries green, red and white, the opening takes green and red, so white alone
            // remains.
            const bool held = all[i] == &P::bila || std::find(r.left.begin(), r.left.end(), all[i]) != r.left.end();
            EXPECT_EQ(player().*all[i], held) << "flag " << i << " of zelena, cervena, modra, zluta, ...";
        }
        for (const char* led : r.darkLeds) {
            EXPECT_EQ(renderer(led).color(), black) << led;
            EXPECT_EQ(renderer(led).texture().name, "ledcerna") << led;
        }
        EXPECT_EQ(renderer("LEDBila").color(), (Color{1, 1, 1, 1})) << "a colour not demanded stays lit";
        // Must come before leave(), which clears the pictures.
        expectIcons(icons(), r.drawn);
        leave();
        // Exact equality, unlike the dip above: the board has to return to its very start, or
        // repeated visits would make it drift.
        EXPECT_EQ(object(r.board).position(), start) << "back when the ball leaves";
        EXPECT_TRUE(icons().empty()) << "the pictures go with the ball";
    }
}

// Demands all eight colours with none carried, so each icon is drawn and its place can be checked.
TEST_F(BoardTest, MissingColoursShowAtTheirPlacesInDrawingOrder) {
    play();
    // An odd width tells a whole-pixel middle from a real one: 500 against 500.5, far beyond the
    // 1e-3 tolerance. The height differs from the width so that a share taken of the wrong one
    // shows.
    engine().guiPass().setScreenSize(1001, 600);
    level::DetekcniDeskaMrize& all = board("BoardGreenBlue");
    // The demands are set before the ball arrives, since the entry is what counts the missing
    // colours.
    for (bool level::DetekcniDeskaMrize::*need :
         {&level::DetekcniDeskaMrize::needZelena, &level::DetekcniDeskaMrize::needCervena,
          &level::DetekcniDeskaMrize::needFialova, &level::DetekcniDeskaMrize::needZluta,
          &level::DetekcniDeskaMrize::needModra, &level::DetekcniDeskaMrize::needBila,
          &level::DetekcniDeskaMrize::needAzurova, &level::DetekcniDeskaMrize::needOranzova}) {
        all.*need = true;
    }
    touch("BoardGreenBlue");
    // The middle is 1001 / 2 = 500 in whole pixels; the places are shares of 1001 and 600.
    const float w = 1001;
    const float side = 0.1f * w;
    // Two rows of four, at 0.1 and 0.2 of the height. Icons are 100.1 wide but their left edges
    // are only about 50 apart (449.95, 499.0, 550.05, 600.1), so neighbours overlap and the order
    // decides which lies on top.
    const std::vector<GuiPass::Call> want = {
        icon("bednazelena", 500 - 0.05f * w, 60, side), icon("bednazluta", 500 - 0.001f * w, 60, side),
        icon("bednacervena", 500 + 0.05f * w, 60, side), icon("bednafialova", 500 + 0.1f * w, 60, side),
        icon("bednaoranzova", 500 - 0.05f * w, 120, side), icon("bednamodra", 500 - 0.001f * w, 120, side),
        icon("bednaazurova", 500 + 0.05f * w, 120, side), icon("bednabila", 500 + 0.1f * w, 120, side)};
    expectIcons(icons(), want);
}

TEST_F(BoardTest, TwoBoardsShareAGateAndOnlyTheFirstTakesColours) {
    play();
    // Green and blue satisfy the first board; red is there for the second.
    give({&ball::OrvPlayer::zelena, &ball::OrvPlayer::modra, &ball::OrvPlayer::cervena});
    touch("BoardGreenBlue");
    ASSERT_TRUE(gate("Gate1").jeDole) << "open at once";
    EXPECT_TRUE(gate("Gate1").uzJede);
    // touch() has run a single sinking step of 0.015, from 1.5 to 1.485, yet jeDole is already
    // set: it marks the opening, not the arrival at the bottom.
    EXPECT_NEAR(object("Gate1").position().y, 1.5f - 0.015f, 1e-5f) << "one step down so far";
    EXPECT_EQ(ui().checkpoint, 2);
    leave();
    // Green was taken by the first board. With it given back, the second board's whole demand is
    // met, so only the open gate can be why nothing is taken.
    player().zelena = true;
    touch("BoardGreenRed");
    EXPECT_TRUE(player().zelena) << "the gate counts as open: nothing taken";
    EXPECT_TRUE(player().cervena);
    EXPECT_EQ(boardSound("BoardGreenRed").plays(), 0u);
    EXPECT_EQ(ui().checkpoint, 2);
    EXPECT_TRUE(icons().empty()) << "an open gate shows no pictures";
}

TEST_F(BoardTest, AnOpenedBoardOnlyDipsWhenEnteredAgain) {
    play();
    touch("BoardEmpty");
    leave();
    const Vec3 riseAfterOpening = player().latestCheckpoint;
    const Vec3 start = object("BoardEmpty").position();
    touch("BoardEmpty");
    EXPECT_NEAR(object("BoardEmpty").position().y, start.y - 0.1f, 1e-5f);
    // Still one play in total: the second entry moves the board but does not repeat the opening.
    EXPECT_EQ(boardSound("BoardEmpty").plays(), 1u);
    EXPECT_EQ(player().latestCheckpoint, riseAfterOpening);
    leave();
    EXPECT_EQ(object("BoardEmpty").position(), start);
}

// The ball carries green but not blue, so the board stays shut with one icon. A second body then
// enters and leaves while the ball does not move.
TEST_F(BoardTest, SomethingElseLeavingPutsTheBoardBackWhileTheBallStaysOn) {
    play();
    player().zelena = true;
    touch("BoardGreenBlue");
    ASSERT_EQ(icons().size(), 1u);
    platform::Object* box = engine().createObject("Box");
    box->setPosition(object("BoardGreenBlue").position() + Vec3{0.8f, 0, -0.8f});
    box->addComponent("RigidBody");
    box->addComponent("SphereCollider");
    // Without gravity the box stays where it is placed, so its entry and exit happen just when the
    // test moves it.
    box->getComponent<platform::RigidBody>()->setUseGravity(false);
    step(1, contactDt);
    EXPECT_EQ(board("BoardGreenBlue").barevNeed, 0) << "an entry of anything counts afresh";
    // Far from the board, so the next step reports the box's exit; that alone lifts the board and
    // clears the icons.
    box->setPosition({40, 5, -40});
    step(1, contactDt);
    EXPECT_EQ(object("BoardGreenBlue").position(), board("BoardGreenBlue").pozice);
    EXPECT_TRUE(icons().empty());
    EXPECT_FALSE(gate("Gate1").jeDole);
}

// Counts the steps of a sinking gate: 1 in touch() and 10 after it make 11, or 0.165 down.
TEST_F(BoardTest, AGateSinksOnceAndHaltsWhilePaused) {
    play();
    level::GateGoDown& sinking = gate("Gate2");
    const float top = object("Gate2").position().y;
    touch("BoardEmpty");
    step(10, contactDt);
    sinking.JedDolu();
    EXPECT_NEAR(object("Gate2").position().y, top - 11 * 0.015f, 1e-4f) << "a second call adds no step";
    ui().PauseToggle();
    step(30, contactDt);
    EXPECT_NEAR(object("Gate2").position().y, top - 11 * 0.015f, 1e-4f) << "paused: no sinking";
    ui().PauseToggle();
    // 89 steps remain after the first 11, so 120 would overshoot if the gate did not stop at 100,
    // which is 1.5 down. The tolerance is wider here because rounding adds up over the steps.
    step(120, contactDt);
    EXPECT_NEAR(object("Gate2").position().y, top - 100 * 0.015f, 1e-3f) << "jakdolu 100 steps, once";
    EXPECT_TRUE(sinking.jeDole);
}

TEST_F(BoardTest, ADemandedLedMissingFromTheSceneIsReportedAndTheGateStillOpens) {
    // Loads without play(), so that the LED can be switched off before the level has run and the
    // boards look for it.
    load("contacts");
    object("LEDModra").setActive(false);
    // By now the missing LED has been reported, and exactly once; the board that does not demand
    // blue stays silent.
    advance(2.1, contactDt);
    EXPECT_EQ(log.count("error: board \"BoardGreenBlue\": the scene has no LED \"LEDModra\""), 1);
    EXPECT_EQ(log.count("error: board \"BoardGreenRed\""), 0) << "it does not demand blue";
    give({&ball::OrvPlayer::zelena, &ball::OrvPlayer::modra});
    touch("BoardGreenBlue");
    // The missing LED costs only its own darkening: the gate opens, both colours are taken and the
    // green LED is dark.
    EXPECT_TRUE(gate("Gate1").jeDole);
    EXPECT_FALSE(player().zelena);
    EXPECT_FALSE(player().modra);
    EXPECT_EQ(renderer("LEDZelena").color(), black);
}

// Nothing is touched here, so this is the state in which play() leaves the eight LEDs.
TEST_F(BoardTest, LedsStartDark) {
    play();
    for (const char* led : {"LEDZelena", "LEDCervena", "LEDFialova", "LEDZluta", "LEDModra", "LEDBila", "LEDAzurova",
                            "LEDOranzova"}) {
        EXPECT_EQ(renderer(led).color(), black) << led;
        EXPECT_EQ(renderer(led).texture().name, "ledcerna") << led;
    }
}

} // namespace
} // namespace tests
