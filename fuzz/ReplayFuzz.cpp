// Fuzz target: whatever bytes a replays file holds as a replay's start or frames, reading them
// ends cleanly, never a crash or a read past their end, and the frames read are the ones that
// writing them again and reading that back gives.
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
    return 0;
}
