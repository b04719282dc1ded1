// The engine's keyframe animation: the clips of one object, played and blended on game time.
#include "engine/animation/AnimationComponent.h"

#include "engine/animation/ClipLibrary.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace engine::animation {

namespace {

// What the playing clips ask of one part this frame, summed with their weights.
struct PartBlend {
    // Set by blendOf() as soon as the entry is made; apply() dereferences it without a check.
    platform::Object* part = nullptr;
    platform::Vec3 position;
    // Each channel has its own weight because a track may hold keys for only some of position,
    // rotation and scale. A weight of 0 means that no clip asked for the channel, and apply() then
    // leaves it alone.
    float positionWeight = 0.0f;
    // Starts at all zeros, not at the identity, so that the sum holds nothing but what the clips
    // add.
    platform::Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float rotationWeight = 0.0f;
    platform::Vec3 scale;
    float scaleWeight = 0.0f;
};

// Finds the part's entry or appends one, so that clips moving the same part share a sum. The
// reference points into the vector, and a later call that appends may invalidate it.
PartBlend& blendOf(std::vector<PartBlend>& blends, platform::Object* part) {
    for (PartBlend& b : blends) {
        if (b.part == part) return b;
    }
    blends.push_back({});
    blends.back().part = part;
    return blends.back();
}

void addRotation(PartBlend& blend, platform::Quat q, float weight) {
    // Quaternions q and -q are the same turn; summing needs them on one side.
    const platform::Quat& sum = blend.rotation;
    // A negative dot product means that q lies on the far side. Without the flip, two equal turns
    // stored as q and -q would cancel to zero. The first clip meets a zero sum and is taken as it
    // is.
    if (sum.x * q.x + sum.y * q.y + sum.z * q.z + sum.w * q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    blend.rotation = {sum.x + q.x * weight, sum.y + q.y * weight, sum.z + q.z * weight, sum.w + q.w * weight};
    blend.rotationWeight += weight;
}

// Where the blend lands: the clips' pose, or part of the way from the current one while the
// clips' weights add up to less than 1 (a fade in from rest, or out to it).
void apply(const PartBlend& b) {
    platform::Object& part = *b.part;
    if (b.positionWeight > 0.0f) {
        // Dividing by the weight gives the average pose. Positions 2 and 4 at weight 0.25 each sum
        // to 1.5; 1.5 / 0.5 = 3, and the part moves half of the way there. Weights adding up to
        // more than 1 still move it just the whole way.
        const platform::Vec3 pose = b.position / b.positionWeight;
        part.setLocalPosition(platform::Vec3::lerp(part.localPosition(), pose, std::min(b.positionWeight, 1.0f)));
    }
    if (b.rotationWeight > 0.0f) {
        // Normalizing takes the place of the division by the weight: it removes the length that
        // the weighted sum has picked up.
        part.setLocalRotation(platform::Quat::slerp(part.localRotation(), b.rotation.normalized(),
                                                    std::min(b.rotationWeight, 1.0f)));
    }
    if (b.scaleWeight > 0.0f) {
        const platform::Vec3 pose = b.scale / b.scaleWeight;
        part.setLocalScale(platform::Vec3::lerp(part.localScale(), pose, std::min(b.scaleWeight, 1.0f)));
    }
}

// Clamps only the time used for sampling, not the state's own, so a clip that has run past its end
// shows its last pose.
float sampleTime(const Clip& clip, float time) {
    return std::min(std::max(time, 0.0f), clip.length);
}

} // namespace

void AnimationComponent::describe(platform::FieldList<AnimationComponent>& f) { f.field("clips", &AnimationComponent::clips_); }

void AnimationComponent::awake() {
    for (const platform::ClipRef& ref : clips_) {
        // Uses lookup() because a name not loaded yet is expected here, and find() would log it as
        // an error. A clip listed twice is loaded once.
        if (!ref.empty() && !lookup(ref.name)) load(ref);
    }
}

void AnimationComponent::load(const platform::ClipRef& ref) {
    const std::string who = "Animation on \"" + object().name() + "\": ";
    // A reference cast: it throws std::bad_cast if the world is not the engine.
    auto& engine = dynamic_cast<core::Engine&>(world());
    const Clip* clip = engine.shared<ClipLibrary>().get(ref.name, engine.sceneSource(), world().log(), who);
    if (!clip) return;
    State state;
    state.name = ref.name;
    state.clip = *clip;
    for (const PartTrack& track : state.clip.tracks) {
        platform::Object* part = object().findChild(track.part);
        if (!part) {
            world().log().error(who + "clip \"" + ref.name + "\" moves the part \"" + track.part +
                                "\", which the object does not have");
        }
        // Added even when the part is missing, because applyPoses() pairs parts[i] with tracks[i].
        // Skipping it would make later tracks move the wrong parts.
        state.parts.emplace_back(part);
    }
    states_.push_back(std::move(state));
}

// Times and weights move first, then the poses are laid down. With a length of 1 and steps of 0.4,
// a Once clip reaches 1.2, is posed at 1.0 and only then rewound.
void AnimationComponent::lateUpdate() {
    const float dt = world().time().deltaTime();
    for (State& state : states_) advance(state, dt);
    applyPoses();
    // A clip played once ends here, after its last pose was laid down.
    for (State& state : states_) {
        if (state.playing && state.clip.wrap == WrapMode::Once && state.time >= state.clip.length) rewind(state);
    }
}

void AnimationComponent::advance(State& state, float dt) {
    if (!state.playing) return;
    state.time += dt * state.speed;
    if (state.clip.wrap == WrapMode::Loop) {
        // fmod keeps the sign, so a clip running backwards needs the correction below: with length
        // 2, a time of -0.5 becomes 1.5.
        state.time = std::fmod(state.time, state.clip.length);
        if (state.time < 0.0f) state.time += state.clip.length;
    }
    // Fades ignore the clip's speed. A fade of 0.5 s stores 2 per second, so a frame of 0.1 s
    // moves the weight by 0.2.
    const float step = dt * state.fadePerSecond;
    if (state.weight < state.target) state.weight = std::min(state.target, state.weight + step);
    if (state.weight > state.target) state.weight = std::max(state.target, state.weight - step);
    // Fully faded out: rewinding makes its next start begin at time 0.
    if (state.target == 0.0f && state.weight <= 0.0f) rewind(state);
}

// Sums over all clips before touching any part, so clips sharing a part are blended instead of the
// last one overwriting the others.
void AnimationComponent::applyPoses() {
    std::vector<PartBlend> blends;
    for (const State& state : states_) {
        if (!state.playing || state.weight <= 0.0f) continue;
        const float at = sampleTime(state.clip, state.time);
        for (std::size_t i = 0; i < state.clip.tracks.size(); ++i) {
            platform::Object* part = state.parts[i].get();
            if (!part) continue;
            const PartTrack& track = state.clip.tracks[i];
            PartBlend& blend = blendOf(blends, part);
            if (!track.position.empty()) {
                blend.position += Clip::sample(track.position, at) * state.weight;
                blend.positionWeight += state.weight;
            }
            if (!track.rotation.empty()) addRotation(blend, Clip::sample(track.rotation, at), state.weight);
            if (!track.scale.empty()) {
                blend.scale += Clip::sample(track.scale, at) * state.weight;
                blend.scaleWeight += state.weight;
            }
        }
    }
    for (const PartBlend& b : blends) apply(b);
}

// Fades the chosen clip in and the other playing ones out. Its time is left alone, so repeating
// the call does not restart it, and a time given by setTime() beforehand is where it starts.
void AnimationComponent::crossFade(std::string_view clip, float fadeSeconds) {
    State* chosen = find(clip);
    if (!chosen) return;
    // Written as a negation so that NaN, like zero and negative values, switches at once and never
    // reaches the divisions below.
    const bool atOnce = !(fadeSeconds > 0.0f);
    for (State& other : states_) {
        if (&other == chosen || !other.playing) continue;
        if (atOnce) {
            rewind(other);
        } else {
            other.target = 0.0f;
            other.fadePerSecond = 1.0f / fadeSeconds;
        }
    }
    chosen->playing = true;
    chosen->target = 1.0f;
    if (atOnce) {
        chosen->weight = 1.0f;
    } else {
        chosen->fadePerSecond = 1.0f / fadeSeconds;
    }
}

// A clip that is fading out still counts as playing until its weight reaches 0.
bool AnimationComponent::isPlaying(std::string_view clip) const {
    const State* s = find(clip);
    return s && s->playing;
}

float AnimationComponent::time(std::string_view clip) const {
    const State* s = find(clip);
    return s ? s->time : 0.0f;
}

void AnimationComponent::setTime(std::string_view clip, float seconds) {
    if (State* s = find(clip)) s->time = seconds;
}

float AnimationComponent::length(std::string_view clip) const {
    const State* s = find(clip);
    return s ? s->clip.length : 0.0f;
}

float AnimationComponent::speed(std::string_view clip) const {
    const State* s = find(clip);
    return s ? s->speed : 0.0f;
}

// A negative speed plays backwards; 0 holds the pose while fades go on. rewind() keeps the speed,
// so it also applies to the next start.
void AnimationComponent::setSpeed(std::string_view clip, float speed) {
    if (State* s = find(clip)) s->speed = speed;
}

void AnimationComponent::stop(std::string_view clip) {
    if (State* s = find(clip)) rewind(*s);
}

void AnimationComponent::stopAll() {
    for (State& s : states_) rewind(s);
}

float AnimationComponent::weight(std::string_view clip) const {
    const State* s = find(clip);
    return s ? s->weight : 0.0f;
}

// Touches only the state: the parts stay in the pose they were last given.
void AnimationComponent::rewind(State& state) {
    state.playing = false;
    state.time = 0.0f;
    state.weight = 0.0f;
    state.target = 0.0f;
}

AnimationComponent::State* AnimationComponent::find(std::string_view clip) {
    return const_cast<State*>(std::as_const(*this).find(clip));
}

const AnimationComponent::State* AnimationComponent::lookup(std::string_view clip) const {
    for (const State& s : states_) {
        if (s.name == clip) return &s;
    }
    return nullptr;
}

const AnimationComponent::State* AnimationComponent::find(std::string_view clip) const {
    if (const State* s = lookup(clip)) return s;
    // Asked every frame by whoever drives the clips: one line per missing name is enough.
    if (reported_.insert(std::string(clip)).second) {
        world().log().error("Animation on \"" + object().name() + "\": no clip \"" + std::string(clip) + "\"");
    }
    return nullptr;
}

} // namespace engine::animation
