// The engine's particle system: emits, moves and ages its particles in game time.
#include "engine/render/ParticleSystemComponent.h"

#include "engine/render/RenderComponent.h"
#include "engine/render/RenderScene.h"
#include "platform/Display.h"
#include "platform/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::render {

namespace {

// Runs a particle effect in game time: each late update ages and moves the live particles, drops
// the expired ones and then emits what the rate owes. awake() prepares the blend, end colour, cap
// and random seed, so it has to come before the first emission. play() and stop() only switch
// emission; particles already out live on until they expire or the component is disabled. Size and
// colour are not stored per frame but worked out from each particle's age when the views are
// built.
constexpr std::array<float, 3> qualityShares{0.4f, 0.7f, 1.0f};
constexpr float degreesToRadians = 3.14159265f / 180.0f;

} // namespace

void ParticleSystemComponent::describe(platform::FieldList<ParticleSystemComponent>& f) {
    using C = ParticleSystemComponent;
    f.field("playOnAwake", &C::playOnAwake_)
        .field("color", &C::color_)
        .field("endColor", &C::endColor_)
        .field("size", &C::size_)
        .field("endSize", &C::endSize_)
        .field("rate", &C::rate_)
        .field("burst", &C::burst_)
        .field("duration", &C::duration_)
        .field("lifetime", &C::lifetime_)
        .field("speed", &C::speed_)
        .field("direction", &C::direction_)
        .field("spread", &C::spread_)
        .field("radius", &C::radius_)
        .field("area", &C::area_)
        .field("gravity", &C::gravity_)
        .field("drag", &C::drag_)
        .field("blend", &C::blendName_)
        .field("maxParticles", &C::maxParticles_)
        .field("destroyWhenDone", &C::destroyWhenDone_);
}

float ParticleSystemComponent::shareAt(int qualityLevel) {
    // Clamping keeps the index inside the table: level 5 reads as 2 and gives the full share.
    return qualityShares[static_cast<std::size_t>(std::clamp(qualityLevel, 0, 2))];
}

void ParticleSystemComponent::awake() {
    const auto fault = [this](const std::string& what) {
        world().log().error("ParticleSystem on \"" + object().name() + "\": " + what);
    };
    if (blendName_ == "alpha") {
        blend_ = ParticleBlend::Alpha;
    } else if (blendName_ != "additive") {
        fault("field \"blend\": expected additive or alpha, got \"" + blendName_ + "\"; using additive");
    }
    // Set first as the fallback, so that an empty list or one of the wrong length fades to clear.
    // Three numbers give an opaque end colour.
    endColorValue_ = {color_.r, color_.g, color_.b, 0.0f};
    if (endColor_.size() == 3 || endColor_.size() == 4) {
        endColorValue_ = {endColor_[0], endColor_[1], endColor_[2], endColor_.size() == 4 ? endColor_[3] : 1.0f};
    } else if (!endColor_.empty()) {
        fault("field \"endColor\": expected 3 or 4 numbers; fading to clear");
    }
    // Only reported: least() and most() read the first two numbers and ignore the rest.
    if (lifetime_.size() > 2 || speed_.size() > 2) fault("fields \"lifetime\" and \"speed\" take 1 or 2 numbers");
    maxParticles_ = std::max(maxParticles_, 0);
    // Two systems of one effect started on one frame should not sparkle in step.
    const platform::Vec3 at = object().position();
    seed_ ^= static_cast<std::uint32_t>(std::llround(at.x * 97.0f + at.y * 13.0f + at.z * 7919.0f)) * 2654435761u;
    // The xorshift in draw() can't leave zero, so a zero seed would give the same number for ever.
    if (seed_ == 0) seed_ = 1;
    // Comes last because play() may emit a burst at once, which uses the seed, end colour and cap
    // set above.
    if (playOnAwake_) play();
}

void ParticleSystemComponent::onEnable() { renderSceneOf(*this).add(*this); }

void ParticleSystemComponent::onDisable() {
    renderSceneOf(*this).remove(*this);
    particles_.clear();
}

// The end colour takes the new red, green and blue but keeps its own alpha, so a fade still fades.
// Live particles are recoloured as well.
void ParticleSystemComponent::setColor(platform::Color color) {
    color_ = color;
    endColorValue_ = {color.r, color.g, color.b, endColorValue_.a};
    for (Particle& p : particles_) {
        p.start = color_;
        p.end = endColorValue_;
    }
}

void ParticleSystemComponent::play() {
    // Playing again before it has stopped changes nothing: no second burst and no fresh duration.
    if (playing_) return;
    playing_ = true;
    played_ = true;
    playedFor_ = 0.0f;
    owed_ = 0.0f;
    if (burst_ > 0 && running()) {
        // At least one particle survives the scaling: a burst of 1 at a share of 0.4 would
        // otherwise round to 0.
        emit(std::max(1, static_cast<int>(std::lround(static_cast<float>(burst_) * shareAt(world().display().qualityLevel())))));
    }
}

float ParticleSystemComponent::draw(float lowest, float highest) {
    // xorshift32: cheap, and the system's own.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The upper 24 bits fit a float exactly, so unit runs from 0 up to but not including 1.
    const float unit = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    return lowest + (highest - lowest) * unit;
}

float ParticleSystemComponent::least(const std::vector<float>& range, float otherwise) {
    return range.empty() ? otherwise : range.front();
}

// A single number serves as both ends: [2] gives 2 from least() and from most().
float ParticleSystemComponent::most(const std::vector<float>& range, float otherwise) {
    return range.size() < 2 ? least(range, otherwise) : range[1];
}

platform::Vec3 ParticleSystemComponent::drawDirection() {
    platform::Vec3 axis = object().rotation() * direction_;
    axis = axis.sqrLength() > 0.0f ? axis.normalized() : platform::Vec3::up();
    // Uniform over the cap of the sphere within `spread` of the axis.
    const float lowestCos = std::cos(std::clamp(spread_, 0.0f, 180.0f) * degreesToRadians);
    // Equal steps of the cosine cover equal areas of the sphere, so directions don't crowd around
    // the axis. A spread of 0 leaves only the axis, and 180 draws from -1 to 1.
    const float cosine = draw(lowestCos, 1.0f);
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    const float turn = draw(0.0f, 6.2831853f);
    // The helper must not lie near the axis, or the cross product below would shrink towards zero;
    // an axis pointing straight up takes right instead.
    const platform::Vec3 helper = std::abs(axis.y) < 0.9f ? platform::Vec3::up() : platform::Vec3::right();
    const platform::Vec3 side = axis.cross(helper).normalized();
    const platform::Vec3 other = axis.cross(side);
    return axis * cosine + side * (sine * std::cos(turn)) + other * (sine * std::sin(turn));
}

void ParticleSystemComponent::emit(int count) {
    const platform::Vec3 origin = object().position();
    // The cap shrinks with quality too: 200 particles at a share of 0.4 allow 80. Whatever goes
    // beyond it is dropped, not saved for later.
    const auto cap = static_cast<std::size_t>(std::lround(static_cast<float>(maxParticles_) *
                                                          shareAt(world().display().qualityLevel())));
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        Particle p;
        const platform::Vec3 heading = drawDirection();
        p.position = origin;
        if (radius_ > 0.0f) {
            const platform::Vec3 offset{draw(-1.0f, 1.0f), draw(-1.0f, 1.0f), draw(-1.0f, 1.0f)};
            // The cube root offsets the small volume near the centre: a draw of 0.125 already
            // lands at half the radius.
            p.position += offset.normalized() * (radius_ * std::cbrt(draw(0.0f, 1.0f)));
        }
        if (area_.sqrLength() > 0.0f) {
            const platform::Vec3 box{draw(-0.5f, 0.5f) * area_.x, draw(-0.5f, 0.5f) * area_.y, draw(-0.5f, 0.5f) * area_.z};
            p.position += object().rotation() * box;
        }
        p.start = color_;
        p.end = endColorValue_;
        p.velocity = heading * draw(least(speed_, 0.5f), most(speed_, 1.0f));
        // The floor keeps the lifetime above zero, since appendViews() divides by it.
        p.lifetime = std::max(0.01f, draw(least(lifetime_, 1.5f), most(lifetime_, 1.5f)));
        particles_.push_back(p);
    }
}

void ParticleSystemComponent::lateUpdate() {
    const float dt = world().time().deltaTime();
    if (dt <= 0.0f) return;
    // Dividing can slow a particle but not turn it round, however long the frame: drag 2 over 0.5
    // s halves the speed.
    const float slowing = drag_ > 0.0f ? 1.0f / (1.0f + drag_ * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity_ * dt;
        p.velocity *= slowing;
        p.position += p.velocity * dt;
    }
    // Goes before emission so that expired particles free their places under the cap. The order of
    // the others is kept, oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        playedFor_ += dt;
        owed_ += rate_ * shareAt(world().display().qualityLevel()) * dt;
        // The fraction carries over to later frames. At 7 a second and 0.1 s frames, the first
        // owes 0.7 and emits none; the second reaches 1.4, emits one and keeps 0.4.
        const int due = static_cast<int>(owed_);
        owed_ -= static_cast<float>(due);
        if (due > 0) emit(due);
        if (duration_ > 0.0f && playedFor_ >= duration_) playing_ = false;
    }
    const bool moreToCome = playing_ && rate_ > 0.0f;
    // Without played_, a system still waiting for its first play() would destroy its object at
    // once. With a rate of 0 it need not have stopped, as only play() can bring more.
    if (destroyWhenDone_ && played_ && !moreToCome && particles_.empty()) world().destroy(object());
}

std::vector<ParticleView> ParticleSystemComponent::views() const {
    std::vector<ParticleView> out;
    out.reserve(particles_.size());
    appendViews(out);
    return out;
}

void ParticleSystemComponent::appendViews(std::vector<ParticleView>& into) const {
    const float endSize = endSize_ < 0.0f ? size_ : endSize_;
    for (const Particle& p : particles_) {
        // Ageing runs from 0 at birth to 1 at the end of life: size 0.2 with end size 0.6 is drawn
        // at 0.4 halfway through.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        into.push_back({p.position, size_ + (endSize - size_) * t, platform::Color::lerp(p.start, p.end, t)});
    }
}

} // namespace engine::render
