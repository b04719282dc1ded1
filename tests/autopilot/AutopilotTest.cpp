// The autopilot on a course with a turn, a strip over deadly ground, a stop, a shuttle and a finish.
#include "app/GameHooks.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "autopilot/Autopilot.h"
#include "autopilot/RoutePilot.h"
#include "engine/headless/HeadlessRun.h"
#include "engine/ui/DirectionButton.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace tests {
namespace {

using autopilot::Autopilot;

// The steering is handed plain values and hands back a pad: it holds nothing it could move the ball with.
static_assert(std::is_same_v<decltype(&Autopilot::steer),
                             platform::Pad (Autopilot::*)(const autopilot::Sight&)>);

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The course's own scenes, beside the build's shared templates and resource catalogue.
std::vector<std::pair<std::string, std::string>> courseFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    const std::filesystem::path course = ORVBALL_COURSE_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(course)) {
        if (entry.is_regular_file()) files.emplace_back(entry.path().lexically_relative(course).string(), readFile(entry.path()));
    }
    const std::filesystem::path shipped = ORVBALL_ASSETS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "scenes/templates")) {
        files.emplace_back(entry.path().lexically_relative(shipped).string(), readFile(entry.path()));
    }
    files.emplace_back("resources.json", readFile(shipped / "resources.json"));
    return files;
}

constexpr float dt = 1.0f / 60.0f;
// Game seconds the course may take, deaths included; a clean run takes about half of it.
constexpr double courseSeconds = 90.0;

class AutopilotCourse : public GameFixture {
protected:
    AutopilotCourse() : GameFixture(courseFiles()) {}

    /// Starts `scene` with the autopilot playing under `controlType`.
    void play(const std::string& scene, int controlType = 1) {
        game().store().setInt(controller::keys::controlType, controlType);
        game().setAutopilot(true);
        load(scene);
    }
    /// Frames until the flow state is "leveldone"; -1 when it is not within `seconds` of game time.
    int framesToFinish(double seconds = courseSeconds) {
        for (int frame = 1; frame <= static_cast<int>(seconds / dt); ++frame) {
            game().frame(dt);
            lowest = std::min(lowest, ball().y);
            if (flowState() == "leveldone") return frame;
        }
        return -1;
    }
    platform::Vec3 ball() { return game().engine().find("aPlayer")->position(); }
    /// The steering of the autopilot that plays.
    const Autopilot& steering() { return dynamic_cast<const autopilot::RoutePilot&>(*game().pilot()).steering(); }

    /// The lowest height of the ball seen by framesToFinish().
    float lowest = 0.5f;
};

struct ControlCase {
    const char* name;
    int controlType;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class AutopilotControls : public AutopilotCourse, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(AutopilotControls, FinishesTheCourse) {
    play("level1e", GetParam().controlType);
    const int frames = framesToFinish();
    EXPECT_GT(frames, 0) << GetParam().name << ": not finished; the ball ended at " << ball().x << ", " << ball().y
                         << ", " << ball().z << ", steering for way-point " << steering().nextPoint();
}

INSTANTIATE_TEST_SUITE_P(EachControlType, AutopilotControls,
                         ::testing::Values(ControlCase{"buttons1", 1}, ControlCase{"cross2", 2},
                                           ControlCase{"joystick3", 3}, ControlCase{"tilt4", 4},
                                           ControlCase{"joystick5", 5}, ControlCase{"diagonals6", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeapCase {
    const char* name;
    platform::Vec3 to;
    std::size_t nextPoint;  ///< the way-point nearest ahead of where the ball lands
    bool dies;              ///< it lands over the deadly ground
};

TEST_F(AutopilotCourse, PicksTheRouteUpAfterALeap) {
    const LeapCase cases[] = {
        // On the pad past the strip: the segment from the strip's end to the boarding point runs through it.
        {"to the pad before the shuttle", {11.0f, 0.5f, 8.0f}, 3, false},
        // Over the deadly ground, as far from the start's segment as from the turn's: the later wins.
        // The ball then falls, dies and rises at the start, and picks the route up from there.
        {"over the deadly ground", {5.0f, 0.5f, 3.0f}, 2, true},
    };
    for (const LeapCase& c : cases) {
        relaunch();
        play("level1e");
        while (flowState() != "Playing") game().frame(dt);
        platform::Object* ballObject = game().engine().find("aPlayer");
        ballObject->setPosition(c.to);
        ballObject->getComponent<platform::RigidBody>()->setVelocity({});
        game().frame(dt);
        EXPECT_EQ(steering().nextPoint(), c.nextPoint) << c.name;
        lowest = ball().y;
        EXPECT_GT(framesToFinish(), 0) << c.name << ": not finished; the ball ended at " << ball().x << ", "
                                       << ball().y << ", " << ball().z;
        EXPECT_EQ(lowest < -1.0f, c.dies) << c.name << ": the lowest height was " << lowest;
    }
}

TEST_F(AutopilotCourse, TheSameRunTwiceIsTheSameRun) {
    play("level1e");
    const int first = framesToFinish();
    const platform::Vec3 firstEnd = ball();
    ASSERT_GT(first, 0);
    relaunch("again.db");
    play("level1e");
    EXPECT_EQ(framesToFinish(), first);
    EXPECT_EQ(ball(), firstEnd);
}

TEST_F(AutopilotCourse, FinishesARunContinuedFromItsSave) {
    play("level1e");
    // Past the resume box, on the way to the shuttle.
    for (int frame = 0; frame < static_cast<int>(courseSeconds / dt) && steering().nextPoint() < 4; ++frame) {
        game().frame(dt);
    }
    ASSERT_EQ(game().store().getInt(controller::keys::resume), 1) << "the resume box did not save the run";
    const platform::Vec3 saved{game().store().getFloat(controller::keys::checkpointX), 0.0f,
                               game().store().getFloat(controller::keys::checkpointZ)};
    relaunch();
    play("level1e");
    game().frame(dt);
    EXPECT_LT(platform::Vec3::distance({ball().x, 0.0f, ball().z}, saved), 0.5f) << "the run did not continue at its save";
    EXPECT_GT(framesToFinish(), 0) << "the continued run was not finished";
}

TEST_F(AutopilotCourse, ASceneWithoutARouteSaysSoOnceAndLeavesTheBallAlone) {
    play("level1");
    const platform::Vec3 start = ball();
    for (int frame = 0; frame < 300; ++frame) game().frame(dt);
    EXPECT_EQ(log.count("autopilot: scene \"level1\" has no route"), 1);
    EXPECT_EQ(flowState(), "Playing");
    EXPECT_NEAR(ball().x, start.x, 1e-4f);
    EXPECT_NEAR(ball().z, start.z, 1e-4f);
}

TEST_F(AutopilotCourse, PushesOnlyThroughTheControls) {
    // During the fade-in the game takes no input: a ball that moved then was moved by someone else.
    play("level1e", 1);
    const platform::Vec3 start = ball();
    for (int frame = 0; frame < 60; ++frame) game().frame(dt);
    ASSERT_EQ(flowState(), "Fade");
    platform::Object* up = game().engine().find("OrvUI")->findChild("Control1/Up");
    ASSERT_TRUE(up);
    EXPECT_TRUE(up->getComponent<engine::ui::DirectionButton>()->held()) << "the pad is not pushing forward";
    EXPECT_NEAR(ball().x, start.x, 1e-4f);
    EXPECT_NEAR(ball().z, start.z, 1e-4f);
}

TEST_F(AutopilotCourse, AHeadlessRunEndsWhenTheLevelIsDone) {
    engine::headless::HeadlessOptions options;
    options.assets = dir.path() / "assets";
    options.save = dir.path() / "run.db";
    options.scene = "level1e";
    options.autopilot = true;
    const engine::runtime::GameHooks hooks = app::gameHooks();
    std::ostringstream out, err;
    EXPECT_EQ(engine::headless::runHeadless(options, hooks, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("state=leveldone"), std::string::npos) << out.str();

    // A level that cannot be finished ends at the cap, with one line saying so.
    options.scene = "level1";
    options.dt = 1.0f;
    out.str("");
    err.str("");
    EXPECT_EQ(engine::headless::runHeadless(options, hooks, out, err), 3);
    EXPECT_NE(out.str().find("frames=1800 "), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("autopilot: the level \"level1\" was not finished"), std::string::npos) << err.str();
}

} // namespace
} // namespace tests
