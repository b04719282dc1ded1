// The sun's shadow casters that are drawn one by one, and where each will be a frame on.
#pragma once

#include "engine/render/Matrix4.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::desktop {

/// The shadow map is drawn a frame before the view reads it (so that a software renderer draws
/// its pixels while the view is issued). So that shadows keep up with what moves, each caster is
/// drawn where it will be by then: carried on as it moved over the last frame. Each frame the
/// casters are added with their mesh and place. Plain bookkeeping: no GL.
class ShadowCasters {
public:
    struct Caster {
        const void* mesh = nullptr;  ///< what is drawn; only told apart
        render::Matrix4 now;         ///< its place this frame
        render::Matrix4 next;        ///< where it will be a frame on
    };

    void begin();
    /// A caster this frame: `key` tells it from the others across frames.
    void add(const void* key, const void* mesh, const render::Matrix4& model);
    /// Ends the frame: the casters not added since begin() are forgotten.
    void end();
    const std::vector<Caster>& casters() const { return casters_; }

    /// A move longer than this in a frame is a jump (a rise after a fall, a teleport), not carried on.
    static constexpr float farthestStep = 1.0f;

private:
    struct Track {
        const void* mesh = nullptr;
        render::Matrix4 model;
        std::uint64_t seen = 0;  ///< the frame it was last added
    };
    std::unordered_map<const void*, Track> tracks_;
    std::vector<Caster> casters_;
    std::uint64_t frame_ = 0;
};

} // namespace engine::desktop
