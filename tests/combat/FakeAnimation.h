// An animation double for the combat tests: clip times set by the test, cross-fades recorded.
#pragma once

#include "platform/Animation.h"

#include <map>
#include <string>
#include <vector>

namespace tests::combat {

/// Each named clip has a time, a length and a speed that the test sets; nothing advances on its
/// own. crossFade() starts the clip and records its name; stop() stops and rewinds it.
class FakeAnimation final : public platform::Animation {
public:
    struct Clip {
        float time = 0.0f;
        float length = 1.0f;
        float speed = 1.0f;
        bool playing = false;
    };

    void crossFade(std::string_view clip, float) override {
        fades.emplace_back(clip);
        clips[std::string(clip)].playing = true;
    }
    bool isPlaying(std::string_view clip) const override { return get(clip).playing; }
    float time(std::string_view clip) const override { return get(clip).time; }
    void setTime(std::string_view clip, float seconds) override { clips[std::string(clip)].time = seconds; }
    float length(std::string_view clip) const override { return get(clip).length; }
    float speed(std::string_view clip) const override { return get(clip).speed; }
    void setSpeed(std::string_view clip, float speed) override { clips[std::string(clip)].speed = speed; }
    void stop(std::string_view clip) override {
        Clip& c = clips[std::string(clip)];
        c.playing = false;
        c.time = 0.0f;
    }
    void stopAll() override {
        for (auto& [name, c] : clips) stop(name);
    }

    /// The clip by name, made with length 1 when it is new.
    Clip& clip(const std::string& name) { return clips[name]; }

    std::map<std::string, Clip, std::less<>> clips;
    /// Names given to crossFade, in call order.
    std::vector<std::string> fades;

private:
    Clip get(std::string_view clip) const {
        const auto it = clips.find(clip);
        return it == clips.end() ? Clip{} : it->second;
    }
};

} // namespace tests::combat
