// The ball's contact handler on real trigger contacts: every tag of the test level, crates, sounds.
#include "ball/Booster.h"
#include "controller/OrvUI.h"
#include "tests/ball/ContactLevel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

namespace tests {
namespace {

using platform::Color;
using platform::Vec3;

// The tests call play() themselves instead of in SetUp, because some write to the store first and
// the table tests start the level again for each row.
class ContactsTest : public ContactLevel {};

TEST_F(ContactsTest, EachTagHasItsOwnEffect) {
    // One contact: `before` runs in the playing level just ahead of the touch, and `check` runs
    // after the frame of the contact with the place the object had.
    struct Row {
        const char* object;
        std::function<void()> before;
        std::function<void(Vec3 at)> check;
    };
    const auto none = [] {};
    const std::vector<Row> rows = {
        {"ResumeBox", none, [this](Vec3 at) {
             EXPECT_EQ(player().latestCheckpoint, at);
             EXPECT_EQ(log.count("info: ResumeboxResumeBox - resumebox"), 1);
             EXPECT_EQ(store().getInt("resume"), 1);
             EXPECT_EQ(engine().find("ResumeBox"), nullptr) << "the box goes at the end of the frame";
         }},
        {"CameraRange", none, [this](Vec3) {
             EXPECT_EQ(log.count("info: camer range"), 1);
             EXPECT_FLOAT_EQ(object("Main Camera").getComponent<platform::Camera>()->farClip(), 45.0f);
             EXPECT_NE(engine().find("CameraRange"), nullptr) << "the ghost stays";
         }},
        {"Sentry", none, [this](Vec3) { EXPECT_EQ(engine().find("Sentry"), nullptr); }},
        {"TimeBonus", none, [this](Vec3) {
             EXPECT_NE(engine().find("TimeBonus"), nullptr) << "it stays for 0.1 s";
             // Six frames are 0.12 s, just past the 0.1 s, so rounding in the summed frame times
             // cannot leave the object standing.
             step(6, contactDt);
             EXPECT_EQ(engine().find("TimeBonus"), nullptr);
         }},
        {"BoosterZone", none, [this](Vec3) {
             EXPECT_EQ(player().aktualniVitr, (Vec3{0, 0, 3}));
             EXPECT_EQ(log.count("info: BoosterZone"), 1);
             EXPECT_FALSE(renderer("BoosterZone").enabled()) << "a zone is invisible in play";
             leave();
             EXPECT_EQ(player().aktualniVitr, Vec3{}) << "leaving the zone ends its wind";
         }},
        {"BoosterFlat", none, [this](Vec3) {
             EXPECT_EQ(player().aktualniVitr, (Vec3{1, 0, 0}));
             leave();
             EXPECT_EQ(player().aktualniVitr, (Vec3{1, 0, 0})) << "a flat booster's wind outlasts it";
         }},
        {"BoosterFlatBare", [this] { player().aktualniVitr = {0, 2, 0}; },
         [this](Vec3) {
             // The wind was set to a value no booster here gives, so both overwriting it and
             // clearing it would show.
             EXPECT_EQ(player().aktualniVitr, (Vec3{0, 2, 0})) << "no Booster, no change";
             EXPECT_EQ(log.count("info: BoosterFlatBare"), 1);
             EXPECT_TRUE(log.errors.empty());
         }},
        {"Ghost", [this] {
             // Colours chosen for this row, so the pair stored with the rise point can be told
             // from the one stored earlier.
             render().setAmbientLight({0.3f, 0.2f, 0.1f, 1});
             render().setFogColor({0.7f, 0.6f, 0.5f, 1});
         },
         [this](Vec3 at) {
             EXPECT_EQ(player().latestCheckpoint, at) << "exactly at the ghost";
             EXPECT_EQ(player().checkpointAmbient, (Color{0.3f, 0.2f, 0.1f, 1}));
             EXPECT_EQ(player().checkpointFog, (Color{0.7f, 0.6f, 0.5f, 1}));
             EXPECT_NE(engine().find("Ghost"), nullptr);
         }},
        {"Plain", [this] { player().aktualniVitr = {0, 0, 1}; },
         [this](Vec3) {
             EXPECT_EQ(player().latestCheckpoint, (Vec3{0, 0.5f, 0})) << "still the level's start";
             EXPECT_EQ(player().aktualniVitr, (Vec3{0, 0, 1}));
             EXPECT_EQ(ui().gameState, "Playing");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.object);
        store().deleteKey("resume");  // the box row saves a run; each row starts afresh
        play();
        r.before();
        // Read before the touch: some objects, such as the resume box, are gone by the end of the
        // contact's frame.
        const Vec3 at = object(r.object).position();
        touch(r.object);
        r.check(at);
    }
}

TEST_F(ContactsTest, CratesGiveTheirColourLightTheirLedAndMoveTheRisePoint) {
    struct Row {
        const char* crate;
        // A pointer to the member, so that a row can name which of the ball's flags its crate has
        // to set.
        bool ball::OrvPlayer::*flag;
        const char* led;
        std::optional<Color> ledColour;  ///< none: the LED keeps its dark colour, only the picture changes
        const char* picture;
        // Added to the crate's position. An empty optional and a zero vector differ: BednaZlutaX
        // has none and leaves the rise point at the level's start, while BednaCervena has a lift
        // of zero and moves it to the crate itself.
        std::optional<Vec3> lift;        ///< none: the rise point stays
    };
    const Vec3 up{0, 2, 0};
    const Row rows[] = {
        {"BednaZelena", &ball::OrvPlayer::zelena, "LEDZelena", Color{0, 1, 0, 1}, "ledzelena", up},
        {"BednaZluta", &ball::OrvPlayer::zluta, "LEDZluta", Color{1, 235.0f / 255, 4.0f / 255, 1}, "ledzluta", up},
        {"BednaZlutaX", &ball::OrvPlayer::zluta, "LEDZluta", Color{1, 235.0f / 255, 4.0f / 255, 1}, "ledzluta", {}},
        {"BednaAzurova", &ball::OrvPlayer::azurova, "LEDAzurova", Color{0, 1, 1, 1}, "ledazurova", up},
        {"BednaModra", &ball::OrvPlayer::modra, "LEDModra", Color{0, 0, 1, 1}, "ledmodra", up},
        {"BednaBila", &ball::OrvPlayer::bila, "LEDBila", Color{1, 1, 1, 1}, "ledbila", up},
        {"BednaOranzova", &ball::OrvPlayer::oranzova, "LEDOranzova", Color{255, 132, 0, 1}, "ledoranzova", up},
        {"BednaCervena", &ball::OrvPlayer::cervena, "LEDCervena", {}, "ledcervena", Vec3{}},
        {"BednaFialova", &ball::OrvPlayer::fialova, "LEDFialova", {}, "ledfialova", up},
    };
    const Color ambient{0.25f, 0.5f, 0.75f, 1};
    const Color fog{0.1f, 0.2f, 0.3f, 0.4f};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.crate);
        play();
        // Set after play() and right before the contact, so the stored colours have to be those of
        // the moment of the touch.
        render().setAmbientLight(ambient);
        render().setFogColor(fog);
        const Vec3 at = object(r.crate).position();
        touch(r.crate);
        EXPECT_TRUE(player().*r.flag);
        EXPECT_EQ(renderer(r.led).color(), r.ledColour.value_or(Color{0, 0, 0, 1}));
        EXPECT_EQ(renderer(r.led).texture().name, r.picture);
        const Vec3 rise = r.lift ? at + *r.lift : Vec3{0, 0.5f, 0};
        EXPECT_EQ(player().latestCheckpoint, rise) << text(player().latestCheckpoint);
        EXPECT_EQ(player().checkpointAmbient, ambient) << "stored even where the rise point stays";
        EXPECT_EQ(player().checkpointFog, fog);
        // Each row loads the level anew, so the count starts from zero and one play belongs to
        // this crate.
        EXPECT_EQ(sound(0).plays(), 1u);
        EXPECT_NE(engine().find(r.crate), nullptr) << "it stays for 0.1 s";
        step(6, contactDt);
        EXPECT_EQ(engine().find(r.crate), nullptr);
    }
}

TEST_F(ContactsTest, TheCrateSoundDoesNotRestartWhilePlayingButTheGemSoundDoes) {
    play();
    touch("BednaZelena");
    // This is the very next frame, 0.02 s after the first crate. The flag still has to be set
    // although the sound is not started again.
    touch("BednaBila");
    EXPECT_EQ(sound(0).plays(), 1u) << "the first crate's sound still plays";
    EXPECT_TRUE(player().bila);
    // Long enough for the crate sound to run out, so the third crate may start it again.
    advance(0.7, contactDt);
    touch("BednaModra");
    EXPECT_EQ(sound(0).plays(), 2u);

    touch("Gem");
    EXPECT_EQ(sound(2).plays(), 1u);
    // The ball has to go out first, as a ball that stays inside makes no new entry. The second
    // touch comes two frames, 0.04 s, after the first, while the gem still waits to be removed.
    leave();
    touch("Gem");
    EXPECT_EQ(sound(2).plays(), 2u) << "re-entered within its last 0.1 s: counted again";
    step(6, contactDt);
    EXPECT_EQ(engine().find("Gem"), nullptr);
}

TEST_F(ContactsTest, TheFinishSoundsOnlyWhenNoCrateSoundPlaysAndReportsWithConsent) {
    // The sound and the report are expected separately: a crate sound silences the finish but not
    // the event, and missing consent stops the event but not the sound.
    struct Row {
        const char* name;
        bool crateFirst;
        int consent;
        std::uint32_t finishPlays;
        bool reported;
    };
    const Row rows[] = {{"quiet, consented", false, 1, 1, true},
                        {"crate sound playing", true, 1, 0, true},
                        {"no consent", false, 0, 1, false}};
    const auto file = dir.path() / "analytics.jsonl";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The file outlives a reload of the level. Without this, the line of the first row would
        // be counted in the second and would break the check for no file in the third.
        std::filesystem::remove(file);
        // Written before play(), so the level runs with the row's consent from its start.
        store().setInt("result_gdpr_sdk", r.consent);
        play();
        if (r.crateFirst) touch("BednaZelena");
        touch("Finish");
        EXPECT_EQ(sound(1).plays(), r.finishPlays);
        std::ifstream in(file);
        std::string line;
        if (r.reported) {
            ASSERT_TRUE(std::getline(in, line));
            EXPECT_EQ(line, R"({"event":"level_complete","scene":"contacts"})");
            EXPECT_FALSE(std::getline(in, line)) << "one event, one line";
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        EXPECT_NE(engine().find("Finish"), nullptr) << "the finish stays";
    }
}

TEST_F(ContactsTest, DeathRisesAtTheRisePointInOneFrameAndIgnoresASecondDeadlyContact) {
    play();
    touch("Ghost");
    const Vec3 rise = object("Ghost").position();
    const Color ambientThere = render().ambientLight();
    // Wind and light are changed after the ghost stored its state, so the checks below show that
    // the rise puts both back.
    player().aktualniVitr = {0, 0, 3};
    render().setAmbientLight({0.9f, 0.1f, 0.1f, 1});

    touch("DeathGround");
    EXPECT_TRUE(player().dieAndRise);
    EXPECT_EQ(ui().gameState, "Fade");
    // Counted while the first rise is still waiting. That rise ends in the next frame, so the
    // count must drop by one; a second rise started there would keep it level.
    const std::size_t sequences = engine().sequenceCount();
    // The next frame meets the second deadly volume before the rise goes on.
    touch("DeathGround2");
    EXPECT_EQ(log.count("onTrigger"), 0) << log.lines.back();
    EXPECT_FALSE(player().dieAndRise);
    EXPECT_EQ(ui().gameState, "Playing");
    EXPECT_EQ(ball().position(), rise);
    EXPECT_EQ(body().velocity(), Vec3{});
    EXPECT_EQ(player().aktualniVitr, Vec3{});
    EXPECT_EQ(render().ambientLight(), ambientThere);
    EXPECT_EQ(engine().sequenceCount(), sequences - 1) << "no second rise was started";

    // Three more frames well away from the rise point: a rise still pending would move the ball
    // back from x = 30.
    placeBall({30, 0.5f, -6});
    step(3, contactDt);
    EXPECT_NEAR(ball().position().x, 30.0f, 1e-3f) << "no later rise pulls the ball back";
    EXPECT_EQ(ui().gameState, "Playing");
}

TEST_F(ContactsTest, ADeathOnTheFinishRisesTheBallButTheLevelStaysDone) {
    struct Row {
        const char* name;
        bool deathFirst;
    };
    for (const Row& r : {Row{"finish, then death", false}, Row{"death, then finish", true}}) {
        SCOPED_TRACE(r.name);
        play();
        touch(r.deathFirst ? "DeathGround" : "Finish");
        touch(r.deathFirst ? "Finish" : "DeathGround");
        step(3, contactDt);
        EXPECT_FALSE(player().dieAndRise) << "the rise ran to its end";
        // In the plain death above the rise ends in "Playing". Here it must not overwrite the
        // finished state, whichever contact came first.
        EXPECT_EQ(ui().gameState, "leveldone");
    }
}

// The fade's own arithmetic: progress grows by the smoothed delta over 5 s each frame.
Color fadeAfter(Color from, Color to, int steps) {
    // Summed step by step rather than multiplied, to round as the fade does. A step adds 0.02 / 5
    // = 0.004, so 125 steps give 0.5 and about 250 reach the end, where the target is returned as
    // it is.
    float t = 0.0f;
    for (int i = 0; i < steps; ++i) t += contactDt / 5.0f;
    return t >= 1.0f ? to : Color::lerp(from, to, std::min(t, 1.0f));
}

void expectNear(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what << ": " << text(got) << " vs " << text(want);
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what << ": " << text(got) << " vs " << text(want);
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what << ": " << text(got) << " vs " << text(want);
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what << ": " << text(got) << " vs " << text(want);
}

TEST_F(ContactsTest, AnAmbientChangerFadesLightAndFogOverFiveSecondsOfGameTime) {
    play();
    // Taken before the touch, whose own frame already makes the first step of the fade.
    const Color ambientFrom = render().ambientLight();
    const Color fogFrom = render().fogColor();
    const Color ambientTo{0.8f, 0.2f, 0.1f, 1};
    const Color fogTo{0.1f, 0.2f, 0.9f, 1};
    touch("AmbientA");
    // The frame of the touch is step 1 and this one step 2. The fade goes on although the ball has
    // left the changer.
    leave();
    expectNear(render().ambientLight(), fadeAfter(ambientFrom, ambientTo, 2), "after two frames");
    step(123, contactDt);
    expectNear(render().ambientLight(), fadeAfter(ambientFrom, ambientTo, 125), "half way");
    expectNear(render().fogColor(), fadeAfter(fogFrom, fogTo, 125), "fog half way");
    ui().PauseToggle();
    step(100, contactDt);
    ui().PauseToggle();
    // The fade stands at 2 + 123 + 124 = 249 steps, or 0.996. Had the 100 paused frames counted,
    // it would have ended long before.
    step(124, contactDt);
    EXPECT_NE(render().ambientLight(), ambientTo) << "the pause held the fade back";
    step(10, contactDt);
    EXPECT_EQ(render().ambientLight(), ambientTo) << "the last frame lands on the target exactly";
    EXPECT_EQ(render().fogColor(), fogTo);
}

TEST_F(ContactsTest, TwoOverlappingChangersFadeTogetherAndTheLaterOneEndsLast) {
    play();
    const Color bTo{0.1f, 0.9f, 0.3f, 0.5f};
    const Color bFog{0.9f, 0.9f, 0.1f, 1};
    touch("AmbientA");
    leave();
    step(98, contactDt);
    // The touch, the leave and 98 frames bring A to step 100, or 0.4. B therefore starts from a
    // colour that A is still changing, not from the level's own.
    const Color bFrom = render().ambientLight();
    touch("AmbientB");
    EXPECT_NE(render().ambientLight(), fadeAfter(bFrom, bTo, 1)) << "A, resumed after B's first step, wrote last";
    step(1, contactDt);
    expectNear(render().ambientLight(), fadeAfter(bFrom, bTo, 2), "B writes after A");
    // B is now at step 152 and A would be at 252, past its end near 250, so A no longer writes and
    // the colour is B's alone.
    step(150, contactDt);
    expectNear(render().ambientLight(), fadeAfter(bFrom, bTo, 152), "A ended, B goes on");
    // B reaches step 252 and has landed on its target.
    step(100, contactDt);
    EXPECT_EQ(render().ambientLight(), bTo);
    EXPECT_EQ(render().fogColor(), bFog);
}

} // namespace
} // namespace tests
