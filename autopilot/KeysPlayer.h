// A player on a keyboard: four direction keys, a person's pace of decisions and a person's lag.
#pragma once

#include "autopilot/Autopilot.h"
#include "autopilot/Sight.h"
#include "platform/Log.h"
#include "platform/Pilot.h"

#include <deque>

namespace autopilot {

/// Plays the route as a person at a keyboard would: it holds only the four direction keys, each
/// fully down or up (the pad's `x`, `y`; never a stick or a tilt), makes a new decision every
/// decisionSeconds of game time and decides on what it saw reactionSeconds before. Like a person
/// who knows the ball, it carries that late sight of the ball forward by the keys it has held
/// since, then asks the autopilot's judgement what it would like and turns that into keys.
/// Deterministic, like the autopilot. `log` outlives it.
class KeysPlayer final : public platform::Pilot {
public:
    static constexpr float decisionSeconds = 0.1f;
    static constexpr float reactionSeconds = 0.25f;

    explicit KeysPlayer(platform::Log& log) : judgement_(log) {}

    /// The keys held in this frame, given what is in sight now.
    platform::Pad steer(const Sight& sight);
    /// The same, on what it observes of the running scene.
    platform::Pad steer(const std::vector<const platform::Object*>& roots, const std::string& scene,
                        float gameTime) override;

    /// The way-point its judgement steers for.
    std::size_t nextPoint() const { return judgement_.nextPoint(); }

private:
    /// The newest sight at least reactionSeconds old (the oldest kept, early on).
    const Sight& lateSight(float now) const;
    /// The late sight with the ball carried forward to `now` by the keys held since.
    Sight foreseen(const Sight& late, float now) const;
    void decide(const Sight& seen);

    /// Keys held from a game time on.
    struct Held {
        float since = 0.0f;
        int x = 0;
        int y = 0;
    };

    Autopilot judgement_;
    std::deque<Sight> seen_;
    std::deque<Held> held_;
    float nextDecision_ = 0.0f;
    platform::Pad keys_;
};

} // namespace autopilot
