// The saved run: saving at a box, surviving a killed process, resuming, and deleting on a fresh start.
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "engine/store/SqliteStore.h"
#include "tests/ball/ContactLevel.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>

namespace tests {
namespace {

using platform::Color;
using platform::Vec3;

class SavedRunTest : public ContactLevel {
protected:
    /// What another process finds in the save file now: only what was saved.
    engine::store::StoredValues onDisk() {
        // The separate log keeps this second store's messages out of the fixture's `log`, whose
        // lines the tests count.
        RecordingLog quiet;
        return engine::store::SqliteStore(savePath(), quiet).values();
    }
    /// The saved-run keys in the save file.
    engine::store::StoredValues runOnDisk() {
        // Keys outside the run, such as the unlock "level2", are dropped, so two snapshots can be
        // compared with == to show that the run was left alone.
        engine::store::StoredValues run;
        const auto all = onDisk();
        for (std::string_view key : controller::keys::savedRun) {
            if (auto it = all.find(key); it != all.end()) run.insert(*it);
        }
        return run;
    }
    // Call it before the level is loaded, since the scene start decides by `resume`: 1 restores
    // the run if it names this level, 0 deletes it, and 2 restores it only in the first frame. The
    // point (-4, 0.5, 7) differs from the ball's normal start at (0, 0.5, 0), so a restored ball
    // cannot be mistaken for a fresh one. The stored 0 for "cervena" lets a test see that a 0 does
    // not set the flag.
    void storeRun(const std::string& level, std::int32_t resume, float t = 12.5f) {
        store().setString("resumelevelname", level);
        store().setFloat("t", t);
        store().setFloat("checkpointx", -4.0f);
        store().setFloat("checkpointy", 0.5f);
        store().setFloat("checkpointz", 7.0f);
        store().setInt("zelena", 1);
        store().setInt("modra", 1);
        store().setInt("cervena", 0);
        store().setInt("resume", resume);
        store().save();
    }
};

// Runs `body` in a child process, which reports through the pipe and then waits to be killed.
// Returns the child's report; the child dies by SIGKILL, so nothing of it is written at exit.
std::string runInChildThenKill(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string report = body();
        // The newline marks the end of the report. The child keeps its end of the pipe open while
        // it waits, so the parent cannot rely on end of file; a newline inside the report would
        // cut it short.
        report.push_back('\n');
        if (write(fds[1], report.data(), report.size()) < 0) _exit(3);
        // pause() returns after a handled signal, so the loop keeps the child alive until SIGKILL.
        // It must never return from here, or it would run the rest of the tests as a second copy
        // of the parent.
        for (;;) pause();
    }
    // The parent gives up its copy of the write end; with it open, the read loop would block for
    // ever if the child died before sending a newline.
    close(fds[1]);
    std::string report;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') report.push_back(c);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting reaps the child and yields its cause of death. A child that left through _exit(3) is
    // told apart here from one that was killed.
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return "the child was not killed: " + report;
    return report;
}

TEST_F(SavedRunTest, ABoxSaveSurvivesAKilledProcessAndTheRestartRestoresTheRun) {
    // No store connection may be open across the fork: the child opens its own.
    TearDown();
    const std::string report = runInChildThenKill([this] {
        relaunch();
        // A failure travels back as text, because a gtest assertion made in the child would not
        // reach the parent's results.
        if (engine().loadSceneNow("contacts").failed()) return std::string("the level did not load");
        advance(2.1, contactDt);
        touch("BednaZelena");
        touch("BednaBila");
        advance(1.0, contactDt);
        touch("ResumeBox");
        return engine().culture().formatFloat(store().getFloat("t"));
    });
    ASSERT_FALSE(report.empty());
    // An error text without digits stops here and is shown, instead of reaching std::stof, which
    // throws when it finds no number.
    ASSERT_NE(report.find_first_of("0123456789"), std::string::npos) << report;
    const float savedTime = std::stof(report);
    EXPECT_NEAR(savedTime, 3.16f, 0.05f) << "2.1 s of fade-in, four frames of touches and 1 s";

    relaunch();
    // The file is read before the level loads, while it still holds just what the killed child
    // left; the load below puts the ball in the box, which saves again.
    const auto saved = onDisk();
    EXPECT_EQ(saved.at("resume"), engine::store::StoredValue(1));
    EXPECT_EQ(saved.at("resumelevelname"), engine::store::StoredValue(std::string("contacts")));
    load("contacts");
    step(1, contactDt);
    const Vec3 box{-20, 0.5f, 10};
    EXPECT_EQ(ball().position(), box) << text(ball().position());
    EXPECT_EQ(player().latestCheckpoint, box) << "a resumed run rises where it was saved";
    EXPECT_TRUE(player().zelena);
    EXPECT_TRUE(player().bila);
    EXPECT_FALSE(player().modra);
    EXPECT_EQ(renderer("LEDZelena").color(), (Color{0, 1, 0, 1})) << "lit again after the LEDs darkened";
    EXPECT_EQ(renderer("LEDBila").texture().name, "ledbila");
    EXPECT_EQ(renderer("LEDModra").texture().name, "ledcerna");
    EXPECT_FLOAT_EQ(player().resumeTime, savedTime);
    EXPECT_EQ(log.count("info: loadlevelprogress"), 1);
    EXPECT_EQ(log.count("info: NASTAV zelenou ref!!!!!"), 2) << "at scene start and in the first frame";
    EXPECT_EQ(log.count("nemam zelenou ref"), 0);

    // The ball was put back inside the box, which saved again and went.
    EXPECT_EQ(engine().find("ResumeBox"), nullptr);
    advance(2.1, contactDt);
    // A save writes the time since this load plus the restored resumeTime, so the stretches of
    // play before and after the kill add up.
    player().SaveLevelProgress();
    EXPECT_NEAR(store().getFloat("t"), savedTime + 2.12f, 1e-3f) << "the earlier play counts in the next save";
}

TEST_F(SavedRunTest, AResumedBallRisesAtTheRestoredPointAfterADeath) {
    storeRun("contacts", 1);
    play();
    touch("DeathGround");
    step(1, contactDt);
    EXPECT_EQ(ball().position(), (Vec3{-4, 0.5f, 7}));
}

TEST_F(SavedRunTest, AFreshStartOfALevelDeletesAnySavedRun) {
    // The second pass stores a run of "level1e" but still loads "contacts": with `resume` at 0 the
    // run is deleted whichever level it names. The log spans both passes, hence the count of 2 at
    // the end.
    for (const char* level : {"contacts", "level1e"}) {
        SCOPED_TRACE(level);
        storeRun(level, 0);
        store().setInt("level2", 1);
        store().save();
        load("contacts");
        step(1, contactDt);
        const auto saved = onDisk();
        for (std::string_view key : controller::keys::savedRun) EXPECT_FALSE(saved.contains(key)) << key;
        EXPECT_TRUE(saved.contains("level2"));
        EXPECT_EQ(ball().position(), (Vec3{0, 0.5f, 0}));
        EXPECT_FALSE(player().zelena);
        EXPECT_EQ(player().resumeTime, 0.0f);
    }
    EXPECT_EQ(log.count("info: clearresumedara"), 2);
}

// A run with `resume` at 1 that names another level is neither restored nor deleted. Its 50 s
// would show up in resumeTime if they were taken over.
TEST_F(SavedRunTest, AnArmedRunOfAnotherLevelStaysAndLendsNoTime) {
    storeRun("level1e", 1, 50.0f);
    const auto before = runOnDisk();
    play();
    EXPECT_EQ(runOnDisk(), before);
    EXPECT_EQ(ball().position().x, 0.0f);
    EXPECT_FALSE(player().zelena);
    EXPECT_EQ(player().resumeTime, 0.0f) << "another level's time does not count here";
    EXPECT_EQ(log.count("info: Loading"), 0);
}

// The value 2 takes neither path of the scene start: the log shows no clearing as for 0 and no
// loadlevelprogress as for 1. The restore seen after one step is therefore the first frame's own.
TEST_F(SavedRunTest, AResumeValueOtherThanZeroOrOneRestoresOnlyInTheFirstFrame) {
    storeRun("contacts", 2);
    load("contacts");
    step(1, contactDt);
    EXPECT_EQ(log.count("info: clearresumedara"), 0);
    EXPECT_EQ(log.count("info: loadlevelprogress"), 0);
    EXPECT_EQ(log.count("info: Loading"), 1);
    EXPECT_EQ(ball().position(), (Vec3{-4, 0.5f, 7}));
    EXPECT_TRUE(player().zelena);
    EXPECT_TRUE(player().modra);
    EXPECT_FALSE(player().cervena) << "a 0 leaves the flag";
    EXPECT_EQ(renderer("LEDModra").color(), (Color{0, 0, 1, 1}));
}

// With `resume` at 0 any other level would delete the run at its start, so the load alone already
// tests the menu. The checkpoint of 9s would show in a save; the last check looks at the store in
// memory, where a write without a save would be missed by runOnDisk.
TEST_F(SavedRunTest, TheMenuNeverSavesClearsOrLoads) {
    storeRun("level0", 0);
    const auto before = runOnDisk();
    load("level0");
    step(3, contactDt);
    ball::OrvPlayer& inMenu = player();
    inMenu.latestCheckpoint = {9, 9, 9};
    inMenu.SaveLevelProgress();
    ui().AppOver();
    EXPECT_EQ(runOnDisk(), before);
    EXPECT_EQ(store().getFloat("checkpointx"), -4.0f);
}

TEST_F(SavedRunTest, SavingWritesEveryKeyOfTheRunAndSavesOnce) {
    play();
    touch("BednaCervena");
    touch("BednaOranzova");
    player().resumeTime = 7.0f;
    // The time is read with no frame between it and the save, so that the stored "t" can be
    // compared exactly.
    const float sinceLoad = engine().time().timeSinceLevelLoad();
    player().SaveLevelProgress();
    const auto saved = onDisk();
    using engine::store::StoredValue;
    EXPECT_EQ(saved.at("checkpointx"), StoredValue(4.0f));
    EXPECT_EQ(saved.at("checkpointy"), StoredValue(2.5f));
    EXPECT_EQ(saved.at("checkpointz"), StoredValue(20.0f)) << "the orange crate's rise point";
    EXPECT_EQ(saved.at("t"), StoredValue(sinceLoad + 7.0f));
    EXPECT_EQ(saved.at("resumelevelname"), StoredValue(std::string("contacts")));
    for (std::string_view colour : controller::keys::colourFlags) {
        const bool held = colour == "cervena" || colour == "oranzova";
        EXPECT_EQ(saved.at(std::string(colour)), StoredValue(held ? 1 : 0)) << colour;
    }
    EXPECT_EQ(saved.at("resume"), StoredValue(1));
    EXPECT_EQ(log.count("info: Resumetime:"), 1);
    EXPECT_EQ(log.count(" / res:7"), 1);
}

TEST_F(SavedRunTest, TheSkinColoursTheSixLights) {
    struct Row {
        const char* skin;
        std::optional<std::int32_t> stored;
        Color colour;
    };
    const Color scene{1, 1, 1, 1};
    const Row rows[] = {{"absent", {}, {1, 0.435f, 0, 1}},   {"1", 1, {1, 0.435f, 0, 1}},
                        {"2", 2, {0, 0.278f, 1, 1}},        {"3", 3, {0, 0.627f, 1, 1}},
                        {"4", 4, {0.243f, 1, 0, 1}},        {"5 leaves them", 5, scene},
                        {"0 leaves them", 0, scene}};
    for (const Row& r : rows) {
        // The rows share one store, so each must set the key or delete it. Each also loads the
        // level anew: skins 5 and 0 are then compared with the scene's own white lights, not with
        // the colour that skin 4 left.
        if (r.stored) {
            store().setInt("activeshopball", *r.stored);
        } else {
            store().deleteKey("activeshopball");
        }
        load("contacts");
        step(1, contactDt);
        for (const char* name : {"Light1", "Light2", "Light3", "Light4", "Light5", "Light6"}) {
            EXPECT_EQ(ball().findChild(name)->getComponent<platform::Light>()->color(), r.colour)
                << "skin " << r.skin << ", " << name;
        }
    }
}

} // namespace
} // namespace tests
