// The real game in a window under Xvfb: the menu and a level render, and a held key rolls the ball.
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tests::desktop {
namespace {

/// Colours, each channel cut to 5 bits so that the noise of one renderer counts once.
std::size_t distinctColours(const Picture& p) {
    std::set<int> seen;
    for (std::size_t i = 0; i + 2 < p.bytes.size(); i += 3) {
        seen.insert((p.bytes[i] >> 3) << 10 | (p.bytes[i + 1] >> 3) << 5 | (p.bytes[i + 2] >> 3));
    }
    return seen.size();
}

/// Pixels of the rectangle from (x0, y0) to (x1, y1), top left inclusive, where some channel
/// differs by more than 48 between two RGB pictures of the same size.
std::size_t differingPixels(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    std::size_t count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > 48) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the shell script `script` in `dir` (its first argument) under xvfb-run, with GAME the
/// game, and checks that each of `runs` left 0 in its "rc-RUN.txt" (else shows its "err-RUN.txt").
::testing::AssertionResult ranUnderXvfb(const TempDir& dir, const char* script, std::initializer_list<const char*> runs) {
    std::ofstream(dir.path() / "runs.sh") << script;
    const std::string command = "GAME='" ORVBALL_BINARY "' xvfb-run -a -s '-screen 0 1280x720x24' sh '" +
                                (dir.path() / "runs.sh").string() + "' '" + dir.path().string() + "'";
    if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << "xvfb-run could not run the games";
    for (const char* run : runs) {
        if (read(dir.path() / (std::string("rc-") + run + ".txt")) != "0\n")
            return ::testing::AssertionFailure() << run << ": " << read(dir.path() / (std::string("err-") + run + ".txt"));
    }
    return ::testing::AssertionSuccess();
}

/// Reads each of `shots` (a screenshot's file in `dir`, and the picture to fill) as RGB; fails on
/// one that is not the whole 1280 x 720 window, as a file missing or unreadable is not.
::testing::AssertionResult readShots(const TempDir& dir, std::initializer_list<std::pair<const char*, Picture*>> shots) {
    for (const auto& [name, picture] : shots) {
        *picture = Picture::load(dir.path() / name, 3);
        if (picture->width != 1280 || picture->height != 720)
            return ::testing::AssertionFailure() << name << " is " << picture->width << " x " << picture->height
                                                 << ", not the 1280 x 720 window";
    }
    return ::testing::AssertionSuccess();
}

// One X server for every run. The key goes down once the window shows and has the keyboard, and
// is pressed again while the game runs, so that a press lost while the window settles cannot void
// the run. Runs last seconds, not frames, so that the ball rolls as far on a slow machine as on a
// fast one; five of them, since the level's first two seconds of game time are its fade-in, and a
// loaded machine draws fewer game seconds per second.
constexpr const char* runs = R"(#!/bin/sh
cd "$1"
# In sanitizer builds: the system's D-Bus and GL driver libraries keep allocations to the end,
# which the leak checker would count against the game; the headless tests check the game's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
game() { name=$1; shift; "$GAME" --save "$PWD/save.db" "$@" >"out-$name.txt" 2>"err-$name.txt"; echo $? >"rc-$name.txt"; }
game menu --scene level0 --seconds 2 --screenshot "$PWD/menu.png"
game still --scene contacts --seconds 5 --screenshot "$PWD/still.png"
game rolled --scene contacts --seconds 5 --screenshot "$PWD/rolled.png" &
rolling=$!
timeout 30 xdotool search --sync --onlyvisible --name orvball windowfocus --sync %1
while kill -0 $rolling 2>/dev/null; do xdotool keydown Up; sleep 0.1; done
xdotool keyup Up
game unwritable --scene level0 --frames 2 --screenshot "$PWD/no/such/folder/x.png"
# Low draws the scene smaller and shows it, stretched, with the UI, from a thread of its own.
"$GAME" store set quality int 0 --save "$PWD/save-low.db" >/dev/null
"$GAME" --save "$PWD/save-low.db" --scene contacts --seconds 5 --screenshot "$PWD/low.png" >out-low.txt 2>err-low.txt
echo $? >rc-low.txt
# A level left by closing its window, and ones ended by SIGTERM and SIGHUP: each must keep its run.
quitted() { name=$1; "$GAME" --save "$PWD/save-$name.db" --scene level1e >"out-$name.txt" 2>"err-$name.txt" & pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid $pid --name orvball | head -1)
  sleep 1; eval "$2"; wait $pid; echo $? >"rc-$name.txt"
  "$GAME" store get resumelevelname --save "$PWD/save-$name.db" >"kept-$name.txt" 2>&1; }
quitted closed '"$CLOSE" $window'
quitted terminated 'kill -TERM $pid'
quitted hungup 'kill -HUP $pid'
# Pinned to one CPU the software renderer draws on one thread of its own, unless a count is asked.
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
pinned() { name=$1; shift
  env "$@" taskset -c "$cpu" "$GAME" --save "$PWD/save.db" --scene level0 --seconds 4 >"out-$name.txt" 2>"err-$name.txt" & pid=$!
  timeout 30 xdotool search --sync --onlyvisible --pid $pid --name orvball >/dev/null
  cat /proc/$pid/task/*/comm | grep -c '^llvmpipe-' >"threads-$name.txt"; wait $pid; }
pinned fitted
pinned asked LP_NUM_THREADS=3
)";

// One X server and one test: each run of the game costs seconds of software drawing.
TEST(XvfbWindow, MenuAndLevelRenderAHeldKeyRollsTheBallAnUnwritableShotFailsAQuitKeepsTheRunAndThreadsFitTheCpus) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)";
    const TempDir dir;
    std::ofstream(dir.path() / "runs.sh") << runs;
    const std::string command = "GAME='" ORVBALL_BINARY "' CLOSE='" CLOSE_WINDOW "' xvfb-run -a -s '-screen 0 1280x720x24' sh '" +
                                (dir.path() / "runs.sh").string() + "' '" + dir.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "xvfb-run could not run the games";
    const auto file = [&](const std::string& name) { return dir.path() / name; };
    for (const char* run : {"menu", "still", "rolled", "low"}) {
        ASSERT_EQ(read(file(std::string("rc-") + run + ".txt")), "0\n") << run << ": " << read(file(std::string("err-") + run + ".txt"));
    }

    Picture menu, still, rolled, low;
    ASSERT_TRUE(readShots(dir, {{"menu.png", &menu}, {"still.png", &still}, {"rolled.png", &rolled}, {"low.png", &low}}));
    for (const auto& [name, picture] : {std::pair{"menu", &menu}, std::pair{"level", &still}, std::pair{"rolled", &rolled},
                                        std::pair{"low", &low}}) {
        EXPECT_GE(distinctColours(*picture), 16u) << name << ": a blank or nearly blank picture";
    }
    EXPECT_GT(differingPixels(menu, still, 0, 0, 1280, 720), 1280u * 720u / 10u) << "the menu and the level look alike";
    // The middle of the view, where the ball starts (two runs without a key differ in no pixel
    // of it): clear of the corner's frame-rate text and
    // of the on-screen buttons, which light up when the key presses them.
    const std::size_t moved = differingPixels(still, rolled, 400, 100, 880, 500);
    EXPECT_GT(moved, 300u) << "the held Up key did not move the ball far: " << moved << " pixels changed";
    // The same view at Low, only softer: a frame shown stale, black or without its scene differs
    // all over.
    const std::size_t lowDiffers = differingPixels(still, low, 0, 0, 1280, 720);
    EXPECT_LT(lowDiffers, 1280u * 720u / 20u) << "Low shows another picture: " << lowDiffers << " pixels differ";

    EXPECT_EQ(read(file("rc-closed.txt")), "0\n") << read(file("err-closed.txt"));
    EXPECT_EQ(read(file("kept-closed.txt")), "level1e\n") << "closing the window saved no run";
    EXPECT_EQ(read(file("rc-terminated.txt")), "143\n") << read(file("err-terminated.txt"));
    EXPECT_EQ(read(file("kept-terminated.txt")), "level1e\n") << "SIGTERM saved no run";
    EXPECT_EQ(read(file("rc-hungup.txt")), "129\n") << read(file("err-hungup.txt"));
    EXPECT_EQ(read(file("kept-hungup.txt")), "level1e\n") << "SIGHUP saved no run";

    EXPECT_EQ(read(file("threads-fitted.txt")), "1\n") << "rasterizer threads of a game pinned to one CPU";
    EXPECT_EQ(read(file("threads-asked.txt")), "3\n") << "the player's LP_NUM_THREADS was not kept";

    EXPECT_EQ(read(file("rc-unwritable.txt")), "1\n");
    const std::string err = read(file("err-unwritable.txt"));
    EXPECT_NE(err.find("error: --screenshot " + file("no/such/folder/x.png").string() + ": cannot write the file"),
              std::string::npos)
        << err;
}

// The same still level three times on one cache folder: compiled from the sources (which keeps
// the programs' binaries), linked from those binaries, and after every kept file was damaged in
// place. Each file is listed with its inode: a file written anew is renamed over the old one.
constexpr const char* keptProgramRuns = R"(#!/bin/sh
cd "$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export XDG_CACHE_HOME="$PWD/cache"
kept="$PWD/cache/orvball/programs"
game() { name=$1; "$GAME" --save "$PWD/save.db" --scene contacts --seconds 5 --screenshot "$PWD/$name.png" \
  >"out-$name.txt" 2>"err-$name.txt"; echo $? >"rc-$name.txt"; (cd "$kept" && stat -c '%n %i' *) >"files-$name.txt" 2>/dev/null; }
game compiled
game kept
for f in "$kept"/*; do printf 'orvprog1\001\000\000\000not a program' >"$f"; done
(cd "$kept" && stat -c '%n %i' *) >files-damage.txt
game damaged
)";

TEST(XvfbWindow, ProgramsKeptFromAnEarlierStartDrawTheSameAndDamagedOnesAreCompiledAgain) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)";
    const TempDir dir;
    ASSERT_TRUE(ranUnderXvfb(dir, keptProgramRuns, {"compiled", "kept", "damaged"}));
    const auto lines = [&](const char* name) {
        std::istringstream in(read(dir.path() / (std::string("files-") + name + ".txt")));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const std::vector<std::string> compiled = lines("compiled"), damage = lines("damage"), damaged = lines("damaged");
    ASSERT_GE(compiled.size(), 5u) << "too few programs kept";
    // A start that compiled a program again would have written its file anew: a new file, renamed over.
    EXPECT_EQ(lines("kept"), compiled) << "the second start did not link every program from what the first kept";
    ASSERT_EQ(damaged.size(), compiled.size());
    for (std::size_t i = 0; i < damaged.size(); ++i) EXPECT_NE(damaged[i], damage[i]) << "not compiled again: " << damaged[i];
    // Where the ball rests, clear of the frame-rate text: two still runs differ in no pixel there.
    Picture first, kept, again;
    ASSERT_TRUE(readShots(dir, {{"compiled.png", &first}, {"kept.png", &kept}, {"damaged.png", &again}}));
    EXPECT_LT(differingPixels(first, kept, 400, 100, 880, 500), 100u) << "linked from the kept files, another picture";
    EXPECT_LT(differingPixels(first, again, 400, 100, 880, 500), 100u) << "compiled again, another picture";
}

// The same still level at Medium twice on one empty cache folder: a first start, whose first
// frame's drawing is built on threads beside the game's while it loads, and a later one that
// finds its programs kept. At Medium the scene goes straight into the window, where the warming
// draws (see-through surfaces and particles among them) go on while the first frames are shown.
constexpr const char* firstStartRuns = R"(#!/bin/sh
cd "$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export XDG_CACHE_HOME="$PWD/cache"
"$GAME" store set quality int 1 --save "$PWD/save.db" >/dev/null
for name in first later; do
  "$GAME" --save "$PWD/save.db" --scene contacts --seconds 4 --screenshot "$PWD/$name.png" \
    >"out-$name.txt" 2>"err-$name.txt"; echo $? >"rc-$name.txt"
done
)";

TEST(XvfbWindow, AFirstStartBuildsItsFirstFramesDrawingBesideTheLoadingAndDrawsAsALaterStart) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)";
    const TempDir dir;
    ASSERT_TRUE(ranUnderXvfb(dir, firstStartRuns, {"first", "later"}));
    const std::string warmed = "the first frame's drawing is built on";
    // On one CPU nothing can be built beside the game thread.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) >= 2) {
        EXPECT_NE(read(dir.path() / "err-first.txt").find(warmed), std::string::npos) << "the first start warmed nothing";
    }
    EXPECT_EQ(read(dir.path() / "err-later.txt").find(warmed), std::string::npos) << "a later start warmed again";
    Picture first, later;
    ASSERT_TRUE(readShots(dir, {{"first.png", &first}, {"later.png", &later}}));
    // Where the ball rests, clear of the frame-rate text, as in the test above.
    EXPECT_LT(differingPixels(first, later, 400, 100, 880, 500), 100u) << "a first start shows another picture";
}

// The test level "contacts" with "Colour symbols" off and on: its row of ten crates, the eight
// colours with green and yellow twice, stands across the view.
constexpr const char* symbolRuns = R"(#!/bin/sh
cd "$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for choice in 0 1; do
  "$GAME" store set coloursymbols int $choice --save "$PWD/save-$choice.db" >/dev/null
  "$GAME" --save "$PWD/save-$choice.db" --scene contacts --seconds 3 --screenshot "$PWD/symbols-$choice.png" \
    >"out-$choice.txt" 2>"err-$choice.txt"; echo $? >"rc-$choice.txt"
done
)";

/// Pixels of the 40 x 30 box about (x, y) that are light and hardly coloured: a symbol's white
/// ink on a crate of any colour but white.
std::size_t inkAround(const Picture& p, int x, int y) {
    std::size_t count = 0;
    for (int py = y - 15; py < y + 15; ++py) {
        for (int px = x - 20; px < x + 20; ++px) {
            const unsigned char* c = p.at(px, py);
            const int high = std::max({c[0], c[1], c[2]});
            const int low = std::min({c[0], c[1], c[2]});
            if (high > 120 && high - low < 40) ++count;
        }
    }
    return count;
}

TEST(XvfbWindow, ColourSymbolsShowOnTheCratesOnlyWhileTheSettingIsOn) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)";
    const TempDir dir;
    ASSERT_TRUE(ranUnderXvfb(dir, symbolRuns, {"0", "1"}));
    Picture off, on;
    ASSERT_TRUE(readShots(dir, {{"symbols-0.png", &off}, {"symbols-1.png", &on}}));
    // The crates' middles, left to right; the white one (sixth) has no coloured face to tell ink from.
    const char* crates[] = {"green", "yellow", "yellow", "azure", "blue", "white", "orange", "red", "purple", "green"};
    for (int i = 0; i < 10; ++i) {
        if (i == 5) continue;
        const int x = 215 + 85 * i;
        const std::size_t withSymbol = inkAround(on, x, 198);
        const std::size_t without = inkAround(off, x, 198);
        EXPECT_GE(withSymbol, 12u) << crates[i] << " crate, " << i + 1 << " from the left: no symbol drawn";
        EXPECT_LE(without, 4u) << crates[i] << " crate, " << i + 1 << " from the left: light ink with the setting off";
    }
}

// The menu drawn at Medium twice: by a game whose save starts it at Medium, so that its window
// has a depth buffer and the scene is drawn straight into it; and by one whose save starts it at
// Low, whose window therefore has none, set to Medium in the settings panel while it runs (the
// clicks are where the panel puts its buttons in a 1280 x 720 window).
constexpr const char* qualityRuns = R"(#!/bin/sh
cd "$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for q in 0 1; do
  "$GAME" store set result_gdpr int 1 --save "$PWD/save-$q.db" >/dev/null
  "$GAME" store set quality int $q --save "$PWD/save-$q.db" >/dev/null
done
"$GAME" --save "$PWD/save-1.db" --scene level0 --window 1280x720 --seconds 4 --screenshot "$PWD/medium.png" \
  >out-medium.txt 2>err-medium.txt; echo $? >rc-medium.txt
"$GAME" --save "$PWD/save-0.db" --scene level0 --window 1280x720 --seconds 12 --screenshot "$PWD/switched.png" \
  >out-switched.txt 2>err-switched.txt & pid=$!
timeout 30 xdotool search --sync --onlyvisible --pid $pid --name orvball >/dev/null
sleep 3; xdotool mousemove 736 500 click 1; sleep 1.5; xdotool mousemove 850 502 click 1; sleep 1
xdotool mousemove 140 648 click 1
wait $pid; echo $? >rc-switched.txt
"$GAME" store get quality --save "$PWD/save-0.db" >quality-switched.txt 2>&1
)";

TEST(XvfbWindow, MediumSetWhileTheGameRunsInAWindowWithoutDepthDrawsAsAtStart) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)";
    const TempDir dir;
    ASSERT_TRUE(ranUnderXvfb(dir, qualityRuns, {"medium", "switched"}));
    ASSERT_EQ(read(dir.path() / "quality-switched.txt"), "1\n") << "the clicks did not set Medium";
    Picture medium, switched;
    ASSERT_TRUE(readShots(dir, {{"medium.png", &medium}, {"switched.png", &switched}}));
    // Below the sky, whose clouds drift with the clock: the floor, the things on it, their
    // shadows and the menu's buttons. Drawn without a depth test, the floor covers the things.
    const std::size_t differing = differingPixels(medium, switched, 0, 330, 1280, 720);
    EXPECT_LT(differing, 1280u * 390u / 100u) << differing << " pixels differ";
}

// Level 1 (easy) at Medium twice: started as such, and reached from the menu, which draws its own
// shadows at Medium first (the clicks are where the menus put Play, Level 1 and Easy in a 1280 x
// 720 window). The ball rests at its start in both.
constexpr const char* levelChangeRuns = R"(#!/bin/sh
cd "$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for run in direct menu; do
  "$GAME" store set result_gdpr int 1 --save "$PWD/save-$run.db" >/dev/null
  "$GAME" store set quality int 1 --save "$PWD/save-$run.db" >/dev/null
done
"$GAME" --save "$PWD/save-direct.db" --scene level1e --window 1280x720 --seconds 8 --screenshot "$PWD/direct.png" \
  >out-direct.txt 2>err-direct.txt; echo $? >rc-direct.txt
"$GAME" --save "$PWD/save-menu.db" --scene level0 --window 1280x720 --seconds 16 --screenshot "$PWD/menu.png" \
  >out-menu.txt 2>err-menu.txt & pid=$!
timeout 30 xdotool search --sync --onlyvisible --pid $pid --name orvball >/dev/null
sleep 3; xdotool mousemove 638 265 click 1; sleep 1.5; xdotool mousemove 204 310 click 1; sleep 1.5
xdotool mousemove 204 370 click 1
wait $pid; echo $? >rc-menu.txt
)";

// After a scene change the level's shadows are its own: none is left of the menu's shadow map,
// and none missing.
TEST(XvfbWindow, ALevelReachedFromTheMenuAtMediumCastsTheShadowsOfOneStartedAsSuch) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)";
    const TempDir dir;
    ASSERT_TRUE(ranUnderXvfb(dir, levelChangeRuns, {"direct", "menu"}));
    Picture direct, menu;
    ASSERT_TRUE(readShots(dir, {{"direct.png", &direct}, {"menu.png", &menu}}));
    // Below the sky and above the clock, left of the on-screen pad (shown only in the run from the
    // menu): the course, the islands and their shadows on the water. The turning gems differ by
    // a few hundred pixels; the level drawn at Low, without its shadow map, by about 25,000.
    const std::size_t differing = differingPixels(direct, menu, 0, 150, 1160, 520);
    EXPECT_LT(differing, 1160u * 370u / 100u) << differing << " pixels differ";
}

constexpr const char* ghostRuns = R"(#!/bin/sh
cd "$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$GAME" --headless --scene level1e --autopilot --save "$PWD/save.db" >record.txt 2>&1 || exit 3
"$GAME" store set quality int 0 --save "$PWD/save.db" >/dev/null
for choice in 0 1; do
  "$GAME" store delete resume --save "$PWD/save.db" >/dev/null 2>&1
  "$GAME" store set bestrunghost int $choice --save "$PWD/save.db" >/dev/null
  "$GAME" --save "$PWD/save.db" --scene level1e --seconds 4 --screenshot "$PWD/ghost-$choice.png" \
    >"out-$choice.txt" 2>"err-$choice.txt"; echo $? >"rc-$choice.txt"
done
)";

// The best run's ghost is drawn in the window while the setting is on: the two pictures of the
// same moment differ in a ball-sized patch ahead of the resting ball. (Elsewhere they differ in a
// few pixels at most: a window's frames are not the same bit for bit, so the gems turn a little
// apart; two runs with it off differ in under ten.)
TEST(XvfbWindow, TheBestRunsGhostIsDrawnAheadOfARestingBallWhileTheSettingIsOn) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)";
    const TempDir dir;
    ASSERT_TRUE(ranUnderXvfb(dir, ghostRuns, {"0", "1"}));
    Picture off, on;
    ASSERT_TRUE(readShots(dir, {{"ghost-0.png", &off}, {"ghost-1.png", &on}}));
    // The 40 x 40 box with the most differing pixels, on a grid of 4 (the ghost is about 40 across).
    std::size_t most = 0;
    int mostY = 0;
    for (int y = 0; y + 40 <= on.height; y += 4) {
        for (int x = 0; x + 40 <= on.width; x += 4) {
            const std::size_t n = differingPixels(on, off, x, y, x + 40, y + 40);
            if (n > most) most = n, mostY = y;
        }
    }
    EXPECT_GE(most, 300u) << "no ball-sized patch differs: the ghost is not drawn";
    EXPECT_LT(mostY + 40, 400) << "the ghost is ahead of the ball, which rests at the screen's middle";
}

} // namespace
} // namespace tests::desktop
