// A player on a keyboard: four direction keys, a person's pace of decisions and a person's lag.
#include "autopilot/KeysPlayer.h"

#include "autopilot/Observer.h"

#include <cmath>

namespace autopilot {

namespace {

// A key goes down when the wish along its axis is at least this share of a full push, and comes
// up when it falls under the second: a person does not tap for every small error.
constexpr float pressAt = 0.4f;
constexpr float releaseAt = 0.15f;
// What a player learns of the ball: a held key speeds it up by about this much per second, it
// slows by this share of its speed per second when let go, and a key does nothing at the cap.
constexpr float keyAcceleration = 10.0f;
constexpr float slowing = 1.3f;
constexpr float speedCap = 5.0f;
constexpr float foreseeStep = 1.0f / 60.0f;

float carried(float velocity, int key) {
    const float push = std::fabs(velocity) < speedCap ? static_cast<float>(key) * keyAcceleration : 0.0f;
    return (velocity + push * foreseeStep) / (1.0f + slowing * foreseeStep);
}

int key(float wish, int held) {
    const float threshold = held != 0 && std::signbit(wish) == (held < 0) ? releaseAt : pressAt;
    if (wish >= threshold) return 1;
    if (wish <= -threshold) return -1;
    return 0;
}

} // namespace

platform::Pad KeysPlayer::steer(const std::vector<const platform::Object*>& roots, const std::string& scene,
                                float gameTime) {
    return steer(observe(roots, scene, gameTime));
}

platform::Pad KeysPlayer::steer(const Sight& sight) {
    // A new scene, or a clock that went back, starts the memory afresh.
    if (!seen_.empty() && (seen_.back().scene != sight.scene || sight.gameTime < seen_.back().gameTime)) {
        seen_.clear();
        nextDecision_ = 0.0f;
        keys_ = {};
        held_.clear();
    }
    // While the clock stands still (a pause) nothing new is seen: the last sight is only refreshed.
    if (!seen_.empty() && seen_.back().gameTime == sight.gameTime) {
        seen_.back() = sight;
    } else {
        seen_.push_back(sight);
    }
    const float now = sight.gameTime;
    while (seen_.size() > 1 && seen_[1].gameTime <= now - reactionSeconds) seen_.pop_front();
    if (now >= nextDecision_) {
        decide(foreseen(lateSight(now), now));
        held_.push_back({now, keys_.x, keys_.y});
        while (held_.size() > 1 && held_[1].since <= now - 2.0f * reactionSeconds) held_.pop_front();
        nextDecision_ = now + decisionSeconds;
    }
    return keys_;
}

const Sight& KeysPlayer::lateSight(float now) const {
    for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
        if (it->gameTime <= now - reactionSeconds) return *it;
    }
    return seen_.front();
}

Sight KeysPlayer::foreseen(const Sight& late, float now) const {
    Sight sight = late;
    for (float t = late.gameTime; t < now; t += foreseeStep) {
        Held keys;
        for (const Held& held : held_) {
            if (held.since <= t) keys = held;
        }
        sight.ballVelocity.x = carried(sight.ballVelocity.x, keys.x);
        sight.ballVelocity.z = carried(sight.ballVelocity.z, keys.y);
        sight.ball.x += sight.ballVelocity.x * foreseeStep;
        sight.ball.z += sight.ballVelocity.z * foreseeStep;
    }
    return sight;
}

void KeysPlayer::decide(const Sight& seen) {
    const platform::Pad wish = judgement_.steer(seen);
    keys_.x = key(wish.leftStick.x, keys_.x);
    keys_.y = key(wish.leftStick.y, keys_.y);
}

} // namespace autopilot
