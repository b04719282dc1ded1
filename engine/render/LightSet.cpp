// The lights a frame is drawn with.
#include "engine/render/LightSet.h"

#include "engine/render/LightComponent.h"
#include "platform/Object.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

bool sameColor(platform::Color a, platform::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

/// Lights merged into one, in the order their first light ran.
struct Cluster {
    bool point = true;
    platform::Vec3 first;  ///< place of the first light (the way towards a directional one)
    platform::Vec3 sum;    ///< of the places, for the middle
    int count = 0;
    platform::Color base;  ///< the lights' own colour, before intensity
    float intensity = 0.0f;
    float range = 0.0f;

    FrameLight light() const {
        const platform::Color c{base.r * intensity, base.g * intensity, base.b * intensity, 1.0f};
        if (!point) return {first, false, c, 0.0f};
        const platform::Vec3 middle = sum * (1.0f / static_cast<float>(count));
        // Grown by how far the first light lies from the middle, so that what it lit stays lit.
        const float spread = (first - middle).length();
        return {middle, true, c, range > 0.0f ? range + spread : 0.0f};
    }
};

} // namespace

LightSet LightSet::gather(const RenderScene& scene, int maxLights) {
    LightSet set;
    std::vector<Cluster> clusters;
    for (const LightComponent* light : scene.lights()) {
        const bool point = light->kind() == platform::LightKind::Point;
        if (!point && !set.sun) {
            set.sun = light;
            continue;
        }
        const platform::Vec3 at = point ? light->object().position() : -light->object().forward();
        const auto near = std::find_if(clusters.begin(), clusters.end(), [&](const Cluster& c) {
            return point && c.point && sameColor(c.base, light->color()) && (c.first - at).length() <= mergeDistance;
        });
        if (near == clusters.end()) {
            clusters.push_back({point, at, at, 1, light->color(), light->intensity(), light->range()});
            continue;
        }
        near->sum += at;
        ++near->count;
        near->intensity += light->intensity();
        near->range = std::max(near->range, light->range());
    }
    const int room = std::max(maxLights - (set.sun ? 1 : 0), 0);
    for (const Cluster& c : clusters) {
        if (static_cast<int>(set.others.size()) >= room) break;
        set.others.push_back(c.light());
    }
    if (maxLights <= 0) set.sun = nullptr;
    return set;
}

} // namespace engine::render
