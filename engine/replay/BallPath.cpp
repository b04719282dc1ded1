// The ball's path through a level play, one point per physics step, in few bytes.
#include "engine/replay/BallPath.h"

#include "engine/replay/Varint.h"

#include <cmath>

namespace engine::replay {

namespace {

// Each point is its change, in steps on each axis, from where the two before would carry it
// (predicted), written as one of:
// - a near byte, below wideTag: three changes of -nearBy..nearBy as the three digits (x, y, z) of
//   a number in base nearSpan; unchanged is the one of no change at all;
// - wideTag, then the three changes as zig-zag varints of any size;
// - a still byte, stillTag + n - 2: n points in a row just as predicted, 2 to mostStill (a single
//   one is unchanged).
// 126 and 127 are no tag.
constexpr int nearBy = 2;
constexpr int nearSpan = 2 * nearBy + 1;
constexpr unsigned char wideTag = nearSpan * nearSpan * nearSpan;
constexpr unsigned char nearByte(std::int64_t x, std::int64_t y, std::int64_t z) {
    return static_cast<unsigned char>(((x + nearBy) * nearSpan + y + nearBy) * nearSpan + z + nearBy);
}
constexpr unsigned char unchanged = nearByte(0, 0, 0);
constexpr unsigned char stillTag = 128;
constexpr unsigned mostStill = 0xff - stillTag + 2;
// Beyond this the value is no step count a level reaches (and its float would be off).
constexpr std::int64_t farthest = std::int64_t{1} << 40;

using Point = std::array<std::int64_t, 3>;

Point predicted(const std::array<Point, 2>& last, std::size_t count) {
    if (count == 0) return {0, 0, 0};
    if (count == 1) return last[0];
    return {2 * last[0][0] - last[1][0], 2 * last[0][1] - last[1][1], 2 * last[0][2] - last[1][2]};
}

std::int64_t stepsOf(float value) {
    const double scaled = std::nearbyint(static_cast<double>(value) * PathWriter::unitsPerStep);
    // A point from nowhere (not a number, or far off every course) is kept as the origin.
    if (!(std::fabs(scaled) < static_cast<double>(farthest))) return 0;
    return static_cast<std::int64_t>(scaled);
}

void push(std::array<Point, 2>& last, std::size_t& count, const Point& point) {
    last[1] = last[0];
    last[0] = point;
    ++count;
}

} // namespace

void PathWriter::closeRun() {
    if (still_ == 1) bytes_.push_back(static_cast<char>(unchanged));
    if (still_ > 1) bytes_.push_back(static_cast<char>(stillTag + still_ - 2));
    still_ = 0;
}

void PathWriter::add(platform::Vec3 point) {
    const Point now{stepsOf(point.x), stepsOf(point.y), stepsOf(point.z)};
    const Point guess = predicted(last_, count_);
    const Point change{now[0] - guess[0], now[1] - guess[1], now[2] - guess[2]};
    push(last_, count_, now);
    ++pending_;
    if (change == Point{0, 0, 0}) {
        if (++still_ == mostStill) closeRun();
        return;
    }
    closeRun();
    const auto near = [](std::int64_t c) { return c >= -nearBy && c <= nearBy; };
    if (near(change[0]) && near(change[1]) && near(change[2])) {
        bytes_.push_back(static_cast<char>(nearByte(change[0], change[1], change[2])));
        return;
    }
    bytes_.push_back(static_cast<char>(wideTag));
    for (std::int64_t c : change) putVarint(bytes_, zigzag(c));
}

std::string PathWriter::take() {
    closeRun();
    pending_ = 0;
    return std::move(bytes_);
}

std::vector<platform::Vec3> decodePath(std::string_view bytes) {
    std::vector<platform::Vec3> points;
    std::array<Point, 2> last{};
    std::size_t count = 0;
    std::size_t at = 0;
    const auto varint = [&](std::int64_t& out) {
        std::uint64_t code = 0;
        if (!readVarint(bytes, at, code)) return false;
        out = unzigzag(code);
        return true;
    };
    const auto add = [&](const Point& change) {
        // Kept within reach of the points, so that adding it to the guess cannot overflow.
        for (std::int64_t c : change) {
            if (c <= -4 * farthest || c >= 4 * farthest) return false;
        }
        const Point guess = predicted(last, count);
        const Point now{guess[0] + change[0], guess[1] + change[1], guess[2] + change[2]};
        for (std::int64_t v : now) {
            if (v <= -farthest || v >= farthest) return false;
        }
        push(last, count, now);
        points.push_back({static_cast<float>(now[0]) / PathWriter::unitsPerStep,
                          static_cast<float>(now[1]) / PathWriter::unitsPerStep,
                          static_cast<float>(now[2]) / PathWriter::unitsPerStep});
        return true;
    };
    while (at < bytes.size()) {
        const auto tag = static_cast<unsigned char>(bytes[at++]);
        bool whole = true;
        if (tag < wideTag) {
            whole = add({tag / (nearSpan * nearSpan) - nearBy, tag / nearSpan % nearSpan - nearBy, tag % nearSpan - nearBy});
        } else if (tag == wideTag) {
            Point change{};
            whole = varint(change[0]) && varint(change[1]) && varint(change[2]) && add(change);
        } else if (tag >= stillTag) {
            for (unsigned i = 0; whole && i < tag - stillTag + 2u; ++i) whole = add({0, 0, 0});
        } else {
            whole = false;
        }
        if (!whole) break;
    }
    return points;
}

} // namespace engine::replay
