// The engine's particle system: whether its effect plays, and how the desktop draws its particles.
#pragma once

#include "platform/Fields.h"
#include "platform/Particles.h"

namespace engine::render {

/// Registered as "ParticleSystem". Fields: playOnAwake (true), color (white), size (0.2 units).
/// Headless it keeps only its playing state; the desktop draws the particles of the running
/// systems in the render scene as billboards.
class ParticleSystemComponent final : public platform::ParticleSystem {
public:
    static void describe(platform::FieldList<ParticleSystemComponent>& f);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void play() override { playing_ = true; }
    void stop() override { playing_ = false; }
    bool isStopped() const override { return !playing_; }

    platform::Color color() const { return color_; }
    /// World units across one particle.
    float size() const { return size_; }

private:
    bool playOnAwake_ = true;
    platform::Color color_;
    float size_ = 0.2f;
    bool playing_ = false;
};

} // namespace engine::render
