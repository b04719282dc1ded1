// Where the shadow's casters will be a frame on, and which map a frame reads.
#include "engine/desktop/ShadowCasters.h"
#include "engine/desktop/ShadowTurns.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::desktop {
namespace {

// A transform moved `x` along the x axis and turned by `turn` radians about the y axis. Column 3
// holds the move, which is why the tests below read entry (0, 3) as the position. Entries not set
// here keep what a default Matrix4 holds.
render::Matrix4 at(float x, float turn = 0.0f) {
    render::Matrix4 m;
    m.at(0, 0) = m.at(2, 2) = std::cos(turn);
    m.at(0, 2) = std::sin(turn);
    m.at(2, 0) = -std::sin(turn);
    m.at(0, 3) = x;
    return m;
}

TEST(ShadowCasters, EachIsDrawnAheadWhereItsLastFramesMoveCarriesItExceptAfterAJump) {
    // Only the addresses count: three separate objects tell the casters apart from frame to frame,
    // though all hold 0.
    static const int ball = 0, platform = 0, gem = 0;
    ShadowCasters casters;
    struct Frame {
        const char* what;
        float ballX;
        float expectedBallNext;
    };
    // The expected place is now + (now - before): 0.3 + (0.3 - 0.1) = 0.5. The leap from 0.3 to 40
    // would give 79.7 if carried on, so there the ball is expected to stay at 40.
    const Frame frames[] = {
        {"first seen: no move known", 0.0f, 0.0f},
        {"rolling on at 0.1 a frame", 0.1f, 0.2f},
        {"faster", 0.3f, 0.5f},
        {"stopped", 0.3f, 0.3f},
        {"risen far away after a fall: not carried on", 40.0f, 40.0f},
        {"rolling from there", 40.2f, 40.4f},
    };
    // The 6 is the number of rows in `frames`; a row added there needs it raised.
    for (int f = 0; f < 6; ++f) {
        casters.begin();
        casters.add(&ball, &ball, at(frames[f].ballX));
        casters.add(&platform, &platform, at(5.0f));
        casters.add(&gem, &gem, at(9.0f, 0.05f * f));
        casters.end();
        ASSERT_EQ(casters.casters().size(), 3u);
        const auto& b = casters.casters()[0];
        EXPECT_FLOAT_EQ(b.now.at(0, 3), frames[f].ballX) << frames[f].what;
        EXPECT_NEAR(b.next.at(0, 3), frames[f].expectedBallNext, 1e-5f) << frames[f].what;
        // Compared exactly, not nearly: a caster that did not move must get the same matrix,
        // without even a rounding error.
        EXPECT_EQ(casters.casters()[1].next.m, casters.casters()[1].now.m) << "a resting platform stays put exactly";
        // The first frame has no earlier turn to carry on. After that a straight line misses sine
        // and cosine by about 0.05 squared, 0.0025, which the tolerance of 0.004 leaves room for.
        if (f > 0) {
            const render::Matrix4 turned = at(9.0f, 0.05f * (f + 1));
            // A gem turning 3 degrees a frame: carried on in a line, off by the turn's square.
            for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(casters.casters()[2].next.m[i], turned.m[i], 4e-3f);
        }
    }
    // One missing for a frame starts again from where it shows.
    casters.begin();
    // Ended with nothing added, so the ball's last place, 40.2, must be forgotten; carried on from
    // there it would be expected at 41.8 instead of 41.
    casters.end();
    casters.begin();
    casters.add(&ball, &ball, at(41.0f));
    casters.end();
    EXPECT_FLOAT_EQ(casters.casters()[0].next.at(0, 3), 41.0f);
}

TEST(ShadowTurns, AMapDrawnAheadIsReadOnlyByTheNextFrameOfTheSameRunWhoseBoxStayedNear) {
    ShadowTurns turns;
    render::Matrix4 lookup;
    const platform::Vec3 here{1, 0, 1};
    struct Step {
        const char* what;
        std::uint64_t run;
        platform::Vec3 center;
        bool skipped;  ///< the frame before drew no shadows
        bool readsAhead;
    };
    const Step steps[] = {
        {"the first frame draws its own", 1, here, false, false},
        {"the next reads the one drawn ahead", 1, here, false, true},
        {"and the next, the box a little on", 1, here + platform::Vec3{0.3f, 0, 0}, false, true},
        {"another scene or camera", 2, here, false, false},
        {"after it", 2, here, false, true},
        {"the camera put far away", 2, here + platform::Vec3{0, 0, 30}, false, false},
        {"after it", 2, here + platform::Vec3{0, 0, 30}, false, true},
        {"after a frame without shadows (Low, no sun)", 2, here + platform::Vec3{0, 0, 30}, true, false},
        {"after it", 2, here + platform::Vec3{0, 0, 30}, false, true},
    };
    // No map read yet. The first step draws its own, so this -1 is never compared with a real
    // index.
    int read = -1;
    // A running number stamped into entry (0, 3) of each lookup, to tell which drawing a lookup
    // belongs to. The first step stamps 1 on its own map and 2 on the one ahead; the second must
    // then read back 2.
    float drawn = 0;
    for (const Step& s : steps) {
        // Run and center are those of the step before, so the skip alone makes this frame draw its
        // own map.
        if (s.skipped) turns.skip();
        EXPECT_EQ(turns.start(s.run, s.center), s.readsAhead) << s.what;
        EXPECT_EQ(turns.readsAhead(), s.readsAhead) << s.what;
        if (s.readsAhead) {
            EXPECT_NE(turns.read(), read) << s.what << ": reads the other map than the frame before";
            EXPECT_EQ(turns.lookup().at(0, 3), drawn) << s.what << ": reads it as it was drawn";
        } else {
            lookup.at(0, 3) = ++drawn;
            turns.drewOwn(lookup);
            EXPECT_EQ(turns.lookup().at(0, 3), drawn) << s.what;
        }
        EXPECT_NE(turns.ahead(), turns.read()) << s.what << ": the map drawn ahead is not the one read";
        read = turns.read();
        lookup.at(0, 3) = ++drawn;
        turns.drewAhead(lookup);
    }
}

} // namespace
} // namespace engine::desktop
