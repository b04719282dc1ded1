// The sun's shadow casters that are drawn one by one, and where each will be a frame on.
#include "engine/desktop/ShadowCasters.h"

#include <cmath>

namespace engine::desktop {

void ShadowCasters::begin() {
    ++frame_;
    casters_.clear();
}

void ShadowCasters::add(const void* key, const void* mesh, const render::Matrix4& model) {
    Track& track = tracks_[key];
    Caster caster{mesh, model, model};
    if (track.seen + 1 == frame_ && track.mesh == mesh) {
        const float dx = model.at(0, 3) - track.model.at(0, 3);
        const float dy = model.at(1, 3) - track.model.at(1, 3);
        const float dz = model.at(2, 3) - track.model.at(2, 3);
        // Turning and moving alike carried on by the last frame's change: over a frame's small
        // turn the matrix changes almost linearly.
        if (dx * dx + dy * dy + dz * dz <= farthestStep * farthestStep) {
            for (std::size_t i = 0; i < caster.next.m.size(); ++i) caster.next.m[i] = 2.0f * model.m[i] - track.model.m[i];
        }
    }
    track = {mesh, model, frame_};
    casters_.push_back(caster);
}

void ShadowCasters::end() {
    std::erase_if(tracks_, [&](const auto& entry) { return entry.second.seen != frame_; });
}

} // namespace engine::desktop
