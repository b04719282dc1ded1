// The engine's keyframe animation: the clips of one object, played and blended on game time.
#pragma once

#include "engine/animation/Clip.h"
#include "platform/Animation.h"
#include "platform/Fields.h"
#include "platform/Resources.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::animation {

/// Registered as "Animation". Field: clips (list of clip resources). The clips' files are read
/// through the build's catalogue when the object wakes; a clip file with a fault, or a part that
/// the object does not have, is reported once and left out. Each frame, in lateUpdate, playing
/// clips advance by the frame's game time times their speed, fades move their weights, and every
/// part a playing clip moves gets the weighted blend of those clips' poses (local transform).
class AnimationComponent final : public platform::Animation {
public:
    static void describe(platform::FieldList<AnimationComponent>& f);

    void awake() override;
    void lateUpdate() override;

    void crossFade(std::string_view clip, float fadeSeconds = 0.3f) override;
    bool isPlaying(std::string_view clip) const override;
    float time(std::string_view clip) const override;
    void setTime(std::string_view clip, float seconds) override;
    float length(std::string_view clip) const override;
    float speed(std::string_view clip) const override;
    void setSpeed(std::string_view clip, float speed) override;
    void stop(std::string_view clip) override;
    void stopAll() override;

    /// The blend weight of a clip, 0..1; for tests and tools.
    float weight(std::string_view clip) const;

private:
    struct State {
        std::string name;
        Clip clip;
        std::vector<platform::ObjectRef> parts;  ///< per track; empty when the object lacks it
        float time = 0.0f;
        float speed = 1.0f;
        float weight = 0.0f;
        float target = 0.0f;
        float fadePerSecond = 0.0f;
        bool playing = false;
    };

    void load(const platform::ClipRef& ref);
    /// The clip's state; nullptr (reported once per name) when the object has no such clip.
    State* find(std::string_view clip);
    const State* find(std::string_view clip) const;
    const State* lookup(std::string_view clip) const;
    static void rewind(State& state);
    void advance(State& state, float dt);
    void applyPoses();

    std::vector<platform::ClipRef> clips_;
    std::vector<State> states_;
    mutable std::set<std::string, std::less<>> reported_;
};

} // namespace engine::animation
