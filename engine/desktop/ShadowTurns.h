// Which of the shadow map's two textures a frame reads, and which it draws for the next.
#pragma once

#include "engine/render/Matrix4.h"
#include "platform/Math.h"

#include <cstdint>
#include <optional>

namespace engine::desktop {

/// The view reads the map drawn the frame before while the frame draws the other one for the
/// next. A map drawn ahead is read only by the frame right after it, of the same run of frames
/// (the same scene and camera) whose box has not jumped; any other frame draws its own map and
/// reads it as it is drawn (the first of a level, the first after a frame without shadows or a
/// jump of the camera). Plain bookkeeping: no GL.
class ShadowTurns {
public:
    /// Starts a frame of `run` whose shadow box is about `center`: whether the map drawn ahead by
    /// the frame before is this frame's (else it draws its own into read()).
    bool start(std::uint64_t run, platform::Vec3 center) {
        run_ = run;
        center_ = center;
        ahead_ = queued_ && queued_->run == run && (center - queued_->center).sqrLength() <= farthestJump * farthestJump;
        if (ahead_) {
            read_ = 1 - read_;
            lookup_ = queued_->lookup;
        }
        queued_.reset();
        return ahead_;
    }
    /// The frame drew its own map, read through `lookup`.
    void drewOwn(const render::Matrix4& lookup) { lookup_ = lookup; }
    /// The frame drew the next one's map into ahead(), to be read through `lookup`.
    void drewAhead(const render::Matrix4& lookup) { queued_ = Queued{run_, center_, lookup}; }
    /// A frame drew no shadows: the map drawn ahead, if any, is not the next one's.
    void skip() { queued_.reset(); }

    int read() const { return read_; }
    int ahead() const { return 1 - read_; }
    /// How this frame reads read().
    const render::Matrix4& lookup() const { return lookup_; }
    /// Whether this frame reads a map drawn ahead.
    bool readsAhead() const { return ahead_; }

    /// Past this (world units) the box jumped from one frame to the next: the camera was put
    /// elsewhere, and the map drawn ahead covers another place.
    static constexpr float farthestJump = 2.0f;

private:
    struct Queued {
        std::uint64_t run = 0;
        platform::Vec3 center;
        render::Matrix4 lookup;
    };
    std::optional<Queued> queued_;  ///< the map drawn ahead for the next frame, if any
    std::uint64_t run_ = 0;
    platform::Vec3 center_;
    int read_ = 0;
    bool ahead_ = false;
    render::Matrix4 lookup_;
};

} // namespace engine::desktop
