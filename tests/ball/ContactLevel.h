// The test level "contacts" in play: the ball is placed into trigger volumes by name.
#pragma once

#include "ball/OrvPlayer.h"
#include "engine/audio/AudioSourceComponent.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "tests/support/GameFixture.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace tests {

/// One physics step per frame, so a placed ball meets its trigger in the very next frame.
inline constexpr float contactDt = 0.02f;

inline std::string text(platform::Vec3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

inline std::string text(platform::Color c) {
    std::ostringstream out;
    out << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
    return out.str();
}

/// The level "contacts" of the build after its fade-in: every tag the ball reacts to, four
/// detection boards (two sharing "Gate1"), the eight LEDs and a camera tagged "MainCamera".
class ContactLevel : public GameFixture {
protected:
    /// Loads the level and plays its 2 s fade-in.
    void play() {
        load("contacts");
        advance(2.1, contactDt);
        ASSERT_EQ(ui().gameState, "Playing");
    }
    platform::Object& ball() { return object("aPlayer"); }
    ball::OrvPlayer& player() { return *ball().getComponent<ball::OrvPlayer>(); }
    platform::RigidBody& body() { return *ball().getComponent<platform::RigidBody>(); }
    /// The ball's audio source number `index`: 0 crate, 1 level complete, 2 gem.
    engine::audio::AudioSourceComponent& sound(std::size_t index) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < ball().componentCount(); ++i) {
            auto* source = dynamic_cast<engine::audio::AudioSourceComponent*>(ball().component(i));
            if (source && seen++ == index) return *source;
        }
        throw std::runtime_error("the ball has too few audio sources");
    }
    /// Puts the ball at rest at `where` and runs one frame (one physics step).
    void placeBall(platform::Vec3 where) {
        ball().setPosition(where);
        body().setVelocity({});
        body().setAngularVelocity({});
        step(1, contactDt);
    }
    /// Puts the ball into the trigger volume of the object `name` and runs one frame.
    void touch(const std::string& name) { placeBall(object(name).position()); }
    /// Takes the ball to a clear spot near the start and runs one frame.
    void leave() { placeBall(clearSpot); }
    platform::MeshRenderer& renderer(const std::string& name) {
        return *object(name).getComponent<platform::MeshRenderer>();
    }
    platform::RenderSettings& render() { return engine().render(); }

    static constexpr platform::Vec3 clearSpot{0.0f, 0.5f, -6.0f};
};

} // namespace tests
