// The keyboard player: four keys, on or off, a decision every 100 ms on a sight 250 ms old.
#include "autopilot/KeysPlayer.h"
#include "tests/support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tests {
namespace {

using autopilot::KeysPlayer;
using autopilot::Sight;
using platform::Pad;
using platform::Vec3;

constexpr float dt = 1.0f / 60.0f;

// A ball resting on a one-point route; from `moveAt` on the point stands `away` units along +X.
Sight sightAt(float time, float moveAt, float away) {
    Sight sight;
    sight.scene = "course";
    sight.gameTime = time;
    sight.hasRoute = true;
    sight.hasBall = true;
    sight.ball = {0.0f, 0.5f, 0.0f};
    autopilot::SightPoint point;
    point.target = {time >= moveAt ? away : 0.0f, 0.5f, 0.0f};
    sight.points.push_back(point);
    return sight;
}

TEST(KeysPlayerTest, HoldsOnlyFullKeysAndDecidesEveryTenthOfASecond) {
    RecordingLog log;
    KeysPlayer player(log);
    std::vector<float> changes;
    Pad last;
    for (int frame = 0; frame < 240; ++frame) {
        const float t = frame * dt;
        // The target hops from side to side each half second, so the keys have cause to change.
        Sight sight = sightAt(t, 0.0f, (frame / 30) % 2 == 0 ? 6.0f : -6.0f);
        sight.ballVelocity = {std::sin(t * 7.0f) * 3.0f, 0.0f, std::cos(t * 5.0f) * 3.0f};
        const Pad keys = player.steer(sight);
        EXPECT_TRUE(keys.x >= -1 && keys.x <= 1 && keys.y >= -1 && keys.y <= 1) << "frame " << frame;
        EXPECT_EQ(keys.leftStick, Vec3{}) << "a keyboard has no stick, frame " << frame;
        EXPECT_EQ(keys.rightStick, Vec3{}) << "nor a tilt, frame " << frame;
        if (frame > 0 && (keys.x != last.x || keys.y != last.y)) changes.push_back(t);
        last = keys;
    }
    ASSERT_GE(changes.size(), 3u) << "the keys never followed the target";
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], KeysPlayer::decisionSeconds - 1e-4f)
            << "keys changed at " << changes[i - 1] << " s and again at " << changes[i] << " s";
    }
}

TEST(KeysPlayerTest, ReactsAQuarterOfASecondLate) {
    const float movedAt = 1.0f;
    RecordingLog log;
    KeysPlayer player(log);
    float pressed = -1.0f;
    for (int frame = 0; frame < 120 && pressed < 0.0f; ++frame) {
        const float t = frame * dt;
        const Pad keys = player.steer(sightAt(t, movedAt, 8.0f));
        if (t < movedAt) {
            EXPECT_EQ(keys.x, 0) << "at rest on the target, yet a key at " << t << " s";
        }
        if (keys.x != 0) {
            EXPECT_EQ(keys.x, 1) << "the target went to +X";
            pressed = t;
        }
    }
    ASSERT_GE(pressed, 0.0f) << "the key never went down";
    EXPECT_GE(pressed, movedAt + KeysPlayer::reactionSeconds - dt) << "it reacted before it could have seen";
    EXPECT_LE(pressed, movedAt + KeysPlayer::reactionSeconds + KeysPlayer::decisionSeconds + dt) << "it dawdled";
}

} // namespace
} // namespace tests
