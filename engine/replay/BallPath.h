// The ball's path through a level play, one point per physics step, in few bytes.
#pragma once

#include "platform/Math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::replay {

/// Points are kept in steps of 1/128 world unit (under 4 mm off, well inside a ball of 0.5),
/// each as its change from where the two points before it would carry it: a ball rolls and
/// falls smoothly, so almost every point costs one byte, and a ball at rest 1/129 of one.
class PathWriter {
public:
    static constexpr float unitsPerStep = 128.0f;

    void add(platform::Vec3 point);
    /// The bytes of every point added since the last take, ending on a whole point.
    std::string take();
    std::size_t pendingPoints() const { return pending_; }

private:
    void closeRun();

    std::string bytes_;
    std::array<std::array<std::int64_t, 3>, 2> last_{};  ///< the last two points, newest first
    std::size_t count_ = 0;
    unsigned still_ = 0;  ///< points in a row that went just as predicted, not yet written
    std::size_t pending_ = 0;
};

/// The points of the bytes of PathWriter::take(), one take after another, up to the last whole
/// point: bytes cut off or damaged part way give the points before.
std::vector<platform::Vec3> decodePath(std::string_view bytes);

} // namespace engine::replay
