// The ball's path through a level play, one point per physics step, in few bytes.
#include "engine/replay/BallPath.h"

#include <cmath>

namespace engine::replay {

namespace {

// A byte below 125 holds three changes of -2..2; 125 brings three zig-zag varints of any size;
// from 128 on it counts 2..129 points that went just as predicted.
constexpr int nearBy = 2;
constexpr unsigned char wideTag = 125;
constexpr unsigned char stillTag = 128;
constexpr unsigned mostStill = 255 - stillTag + 2;
// Beyond this the value is no step count a level reaches (and its float would be off).
constexpr std::int64_t farthest = std::int64_t{1} << 40;

using Point = std::array<std::int64_t, 3>;

Point predicted(const std::array<Point, 2>& last, std::size_t count) {
    if (count == 0) return {0, 0, 0};
    if (count == 1) return last[0];
    return {2 * last[0][0] - last[1][0], 2 * last[0][1] - last[1][1], 2 * last[0][2] - last[1][2]};
}

void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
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
    if (still_ == 1) bytes_.push_back(static_cast<char>(nearBy * 25 + nearBy * 5 + nearBy));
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
        bytes_.push_back(static_cast<char>((change[0] + nearBy) * 25 + (change[1] + nearBy) * 5 + (change[2] + nearBy)));
        return;
    }
    bytes_.push_back(static_cast<char>(wideTag));
    for (std::int64_t c : change) putVarint(bytes_, static_cast<std::uint64_t>((c << 1) ^ (c >> 63)));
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
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
            const auto b = static_cast<unsigned char>(bytes[at++]);
            value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                out = static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
                return true;
            }
        }
        return false;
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
            whole = add({tag / 25 - nearBy, tag / 5 % 5 - nearBy, tag % 5 - nearBy});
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
