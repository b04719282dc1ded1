// The engine's particle system: emits, moves and ages its particles in game time.
#pragma once

#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Particles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

/// How a particle's colour goes onto what lies behind it.
enum class ParticleBlend { Additive, Alpha };

/// One live particle as the renderer draws it: a square turned to the eye.
struct ParticleView {
    platform::Vec3 position;  ///< centre, world space
    float size = 0.0f;        ///< world units across
    platform::Color color;
};

/// Registered as "ParticleSystem". Fields (scene data, usually a shared effect template):
/// playOnAwake (true), color and endColor (white, then the colour turned clear), size and
/// endSize (0.2 world units, then the same), rate (particles a second while playing, 10), burst
/// (particles at each play(), 0), duration (seconds it plays after play(); 0: until stop()),
/// lifetime and speed (each [least, most], randomly between: [1.5, 1.5] s and [0.5, 1] units a
/// second), direction (local axes, [0, 1, 0]) and spread (degrees off it, 25; 180: every way),
/// radius (of the sphere they start in, 0), area (a box in the object's axes, world units
/// across, that they start in besides: [0, 0, 0]), gravity (units a second squared downwards, 0;
/// below 0 they rise), drag (1/s, 0), blend ("additive" or "alpha"), maxParticles (200) and
/// destroyWhenDone (false; true: the object is destroyed once nothing more will come, stopped or
/// with a rate of 0, and its last particle died: for an effect copied into the scene for one event).
///
/// Particles live in world space, so they stay where they were emitted when the object moves.
/// They move in game time (paused with the game) and keep ageing after stop(). The quality level
/// scales every count (Low 0.4, Medium 0.7, High 1). The random numbers are the system's own,
/// so an effect never changes what the game's random draws give.
class ParticleSystemComponent final : public platform::ParticleSystem {
public:
    static void describe(platform::FieldList<ParticleSystemComponent>& f);
    /// The share of each count emitted at a quality level (0 Low, 1 Medium, 2 High).
    static float shareAt(int qualityLevel);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    void play() override;
    void stop() override { playing_ = false; }
    bool isStopped() const override { return !playing_; }
    int particleCount() const override { return static_cast<int>(particles_.size()); }

    /// The live particles, oldest first.
    std::vector<ParticleView> views() const;
    /// The same, added to the end of `into`: a renderer that keeps its list from frame to frame
    /// allocates nothing.
    void appendViews(std::vector<ParticleView>& into) const;
    ParticleBlend blend() const { return blend_; }
    platform::Color color() const { return color_; }
    void setColor(platform::Color color) override;
    /// World units across one new particle.
    float size() const { return size_; }

private:
    struct Particle {
        platform::Vec3 position;
        platform::Vec3 velocity;
        platform::Color start;
        platform::Color end;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    void emit(int count);
    float draw(float least, float most);
    platform::Vec3 drawDirection();
    static float least(const std::vector<float>& range, float otherwise);
    static float most(const std::vector<float>& range, float otherwise);

    bool playOnAwake_ = true;
    platform::Color color_;
    std::vector<float> endColor_;  ///< empty: the start colour, clear
    float size_ = 0.2f;
    float endSize_ = -1.0f;        ///< below 0: the start size
    float rate_ = 10.0f;
    std::int32_t burst_ = 0;
    float duration_ = 0.0f;
    std::vector<float> lifetime_{1.5f, 1.5f};
    std::vector<float> speed_{0.5f, 1.0f};
    platform::Vec3 direction_{0.0f, 1.0f, 0.0f};
    float spread_ = 25.0f;
    float radius_ = 0.0f;
    platform::Vec3 area_;
    float gravity_ = 0.0f;
    float drag_ = 0.0f;
    std::string blendName_ = "additive";
    std::int32_t maxParticles_ = 200;
    bool destroyWhenDone_ = false;

    ParticleBlend blend_ = ParticleBlend::Additive;
    platform::Color endColorValue_;
    bool playing_ = false;
    bool played_ = false;
    float playedFor_ = 0.0f;
    float owed_ = 0.0f;  ///< particles due from the rate but not yet emitted
    std::uint32_t seed_ = 0x9e3779b9u;
    std::vector<Particle> particles_;
};

} // namespace engine::render
