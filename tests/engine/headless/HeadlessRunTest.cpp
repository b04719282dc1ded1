// Whole headless runs: the summary line, when a run ends, and what a bad start does.
#include "engine/headless/HeadlessRun.h"
#include "platform/Fields.h"
#include "platform/World.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace tests {
namespace {

// Stops game time in its first frame, as finishing a level does.
class TimeFreezer : public platform::Component {
public:
    // Only game time stops; frames go on, so a run has to end by another measure.
    void update() override { world().time().setTimeScale(0.0f); }
};

// Quits the application after a number of frames.
class Quitter : public platform::Component {
public:
    static void describe(platform::FieldList<Quitter>& f) { f.field("afterFrames", &Quitter::afterFrames); }
    // Counts before comparing, so the default of 1 quits in the very first update.
    void update() override {
        if (++frames >= afterFrames) world().system().quit();
    }
    std::int32_t afterFrames = 1;
    std::int32_t frames = 0;
};

class HeadlessRunTest : public ::testing::Test {
protected:
    HeadlessRunTest() {
        // Makes the test components known by name to the run, along with the fields they describe.
        hooks.registerComponents = [](platform::ComponentRegistry& r) {
            r.add<TimeFreezer>("TimeFreezer");
            r.add<Quitter>("Quitter");
        };
        // An empty text means no state, which the summary line prints as "none".
        hooks.flowState = [](platform::World& w) { return w.time().timeScale() == 0.0f ? "frozen" : ""; };
        options.assets = ORVBALL_TEST_DATA "/data";
        options.save = dir.path() / "save.db";
    }
    // Empties both streams first, so a test with several runs sees only the output of the last
    // one.
    int run() {
        out.str("");
        err.str("");
        return engine::headless::runHeadless(options, hooks, out, err);
    }
    // The summary line without its wall-clock part.
    std::string summary() const { return std::regex_replace(out.str(), std::regex(" wall_s=[0-9.]+"), ""); }

    TempDir dir;
    engine::runtime::GameHooks hooks;
    engine::headless::HeadlessOptions options;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessRunTest, PrintsOneSummaryLine) {
    options.scene = "idle";
    options.frames = 30;
    // 30 frames at the default 1/60 s give the 0.500 expected below.
    EXPECT_EQ(run(), 0) << err.str();
    EXPECT_TRUE(std::regex_match(out.str(), std::regex("scene=idle frames=30 game_s=0.500 wall_s=[0-9]+\\.[0-9]{3} "
                                                       "state=none\n")))
        << out.str();
}

TEST_F(HeadlessRunTest, SecondsCountUnscaledTimeSoAFrozenGameStillEnds) {
    options.scene = "frozen";
    options.seconds = 2.0;
    options.dt = 0.02f;
    EXPECT_EQ(run(), 0) << err.str();
    // 2.0 s at 0.02 s a frame makes 100 frames. The scale is 0 from the first update, so a limit
    // on scaled time would never be reached; game_s counts unscaled time too.
    EXPECT_EQ(summary(), "scene=frozen frames=100 game_s=2.000 state=frozen\n");
}

TEST_F(HeadlessRunTest, QuittingEndsTheRunEarly) {
    options.scene = "quitter";
    options.frames = 1000;
    EXPECT_EQ(run(), 0) << err.str();
    // The frame that asks to quit is finished and counted: 5 frames of 1/60 s are 0.083 s.
    EXPECT_EQ(summary(), "scene=quitter frames=5 game_s=0.083 state=none\n");
}

TEST_F(HeadlessRunTest, BadStartsExitNonZeroWithOneErrorLine) {
    struct Row {
        const char* name;
        const char* scene;
        const char* input;
        const char* error;
    };
    const Row rows[] = {
        {"unknown scene", "nowhere", nullptr, "load scene \"nowhere\": the build has no such scene"},
        {"bad scene file", "broken", nullptr, "field \"afterFrames\""},
        {"bad input script", "idle", "5 jump\n", "input.txt:1: expected axis, tilt, back or press"},
    };
    for (const Row& row : rows) {
        options.scene = row.scene;
        options.frames = 10;
        // The options are shared by all rows, so a script from an earlier row must not carry over.
        options.input.reset();
        if (row.input) {
            options.input = dir.path() / "input.txt";
            // The temporary stream closes at the end of this statement, so the script is complete
            // before the run reads it.
            std::ofstream(*options.input) << row.input;
        }
        EXPECT_EQ(run(), 1) << row.name;
        // Looks for a part of the message only, since the text around it may hold paths.
        EXPECT_NE(err.str().find(row.error), std::string::npos) << row.name << ": " << err.str();
        EXPECT_EQ(out.str(), "") << row.name << ": no summary after a failed start";
    }
}

} // namespace
} // namespace tests
