// Fuzz target: whatever bytes a replays file holds as a replay's start, frames or ball path,
// reading them ends cleanly, never a crash or a read past their end, and the frames and points
// read are the ones that writing them again and reading that back gives.
#include "engine/replay/BallPath.h"
#include "engine/replay/FrameCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool sameBits(const engine::replay::ReplayFrame& a, const engine::replay::ReplayFrame& b) {
    const auto bits = [](const engine::replay::ReplayFrame& f) {
        std::string out(reinterpret_cast<const char*>(&f.seconds), sizeof f.seconds);
        out.append(reinterpret_cast<const char*>(f.input.axes.data()), sizeof(float) * f.input.axes.size());
        out.append(reinterpret_cast<const char*>(&f.input.acceleration), sizeof f.input.acceleration);
        return out;
    };
    return bits(a) == bits(b) && a.actions == b.actions && a.input.back == b.input.back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto start = engine::replay::decodeStart(bytes)) {
        // Compared as bytes: a start may hold NaN, which equals nothing.
        const std::string written = engine::replay::encodeStart(*start);
        const auto again = engine::replay::decodeStart(written);
        if (!again || engine::replay::encodeStart(*again) != written) std::abort();
    }
    engine::replay::FrameReader reader(bytes);
    std::vector<engine::replay::ReplayFrame> frames;
    while (auto frame = reader.next()) {
        frames.push_back(std::move(*frame));
        if (frames.size() > 1000000) break;
    }
    engine::replay::FrameWriter writer;
    for (const auto& f : frames) writer.add(f);
    engine::replay::FrameReader again(writer.take());
    for (const auto& f : frames) {
        const auto back = again.next();
        if (!back || !sameBits(*back, f)) std::abort();
    }
    // A byte makes at most 129 points; points a float holds to the step are written back exactly.
    const std::vector<platform::Vec3> points = engine::replay::decodePath(bytes);
    if (points.size() > bytes.size() * 129) std::abort();
    const auto exact = [](float v) { return v > -131072.0f && v < 131072.0f; };
    engine::replay::PathWriter path;
    std::size_t kept = 0;
    for (; kept < points.size() && exact(points[kept].x) && exact(points[kept].y) && exact(points[kept].z); ++kept) {
        path.add(points[kept]);
    }
    const std::vector<platform::Vec3> back = engine::replay::decodePath(path.take());
    if (back.size() != kept) std::abort();
    for (std::size_t i = 0; i < kept; ++i) {
        if (back[i].x != points[i].x || back[i].y != points[i].y || back[i].z != points[i].z) std::abort();
    }
    return 0;
}
