// A static batch on the GPU: one merged mesh per material, drawn in as few calls as its running parts allow.
#include "engine/desktop/GlBatch.h"

#include <algorithm>

namespace engine::desktop {

// Merges a static batch into one mesh per material and draws just the parts claimed for a pass.
// The constructor uploads the merged meshes, drops their CPU copies and records each renderer's
// group and part, so groups_, meshes_ and claimed_ share one index. A frame runs beginFrame(),
// then claim() for its renderers, then draw() for a pass, which reads the claims without changing
// them.
GlBatch::GlBatch(const render::StaticBatch& batch) : id_(batch.id), groups_(render::mergeBatch(batch)) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        render::BatchGroup& group = groups_[g];
        meshes_.push_back(std::make_unique<GlMesh>(group.mesh));
        group.mesh = {};
        for (std::size_t p = 0; p < group.parts.size(); ++p) places_[group.parts[p].renderer] = {g, p};
        claimed_.emplace_back(group.parts.size(), 0);
    }
}

void GlBatch::beginFrame() {
    for (auto& flags : claimed_) std::fill(flags.begin(), flags.end(), 0);
}

bool GlBatch::claim(const render::MeshRendererComponent& renderer, char passes) {
    // The id check keeps a renderer made later at a freed renderer's address out.
    if (renderer.staticBatch() != id_) return false;
    const auto it = places_.find(&renderer);
    if (it == places_.end()) return false;
    const Place& place = it->second;
    const render::BatchGroup& group = groups_[place.group];
    if (!render::partStillMatches(group, group.parts[place.part], renderer)) return false;
    claimed_[place.group][place.part] = passes;
    return true;
}

std::size_t GlBatch::draw(BatchPass pass, const std::function<bool(const render::BatchGroup&)>& wanted,
                          const std::function<void(const render::BatchGroup&)>& setMaterial) const {
    std::size_t calls = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        if (!wanted(groups_[g])) continue;
        const auto& parts = groups_[g].parts;
        const auto& flags = claimed_[g];
        bool materialSet = false;
        for (std::size_t p = 0; p < parts.size();) {
            if (!(flags[p] & pass)) {
                ++p;
                continue;
            }
            const std::uint32_t first = parts[p].firstIndex;
            std::uint32_t count = 0;
            // Neighbouring claimed parts become one call, which counts on their indices lying back
            // to back. With parts of 36, 12 and 24 indices claimed as 1, 3 and 2, ViewPass draws
            // 48 indices from 0 and ShadowPass 36 from 36.
            for (; p < parts.size() && (flags[p] & pass); ++p) count += parts[p].indexCount;
            // Waits for a claimed part, so a group with none costs no material change.
            if (!materialSet && setMaterial) setMaterial(groups_[g]);
            materialSet = true;
            meshes_[g]->drawRange(first, count);
            ++calls;
        }
    }
    return calls;
}

} // namespace engine::desktop
