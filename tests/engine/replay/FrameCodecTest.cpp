// Replay frames and level starts survive their bytes exactly, and bytes cut off or damaged stop cleanly.
#include "engine/replay/FrameCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace tests {
namespace {

using engine::replay::Action;
using engine::replay::FrameReader;
using engine::replay::FrameWriter;
using engine::replay::ReplayFrame;
using engine::ui::ActionKind;

// A run's worth of frames that exercises every part: repeats longer than one tag holds, changing
// seconds (whole steps and not), axes and tilt in odd values (-0, tiny, huge, NaN), the Back key,
// and presses of the same and of new controls.
std::vector<ReplayFrame> sampleFrames() {
    std::vector<ReplayFrame> frames;
    ReplayFrame f;
    f.seconds = 1.0f / 60.0f;
    for (int i = 0; i < 300; ++i) frames.push_back(f);
    f.actions = {{ActionKind::Hold, {3, 0, 2}}, {ActionKind::Press, {1}}};
    frames.push_back(f);
    f.actions = {{ActionKind::Release, {3, 0, 2}}};
    f.input.axes = {0.25f, -0.0f, 1e-30f, -1.0f};
    frames.push_back(f);
    f.actions.clear();
    f.input.back = true;
    f.input.acceleration = {0.123456789f, -0.4f, std::numeric_limits<float>::quiet_NaN()};
    f.seconds = 0.015625f;
    frames.push_back(f);
    f.input.back = false;
    for (int i = 0; i < 50; ++i) {
        f.input.acceleration.x += 0.001f;
        f.seconds = 0.016f + 0.0001f * static_cast<float>(i % 7);
        f.actions = i % 3 == 0 ? std::vector<Action>{{ActionKind::Hold, {7, 1}}} : std::vector<Action>{};
        frames.push_back(f);
    }
    f.input.axes[3] = 3e38f;
    frames.push_back(f);
    return frames;
}

// Frames compared bit for bit, NaN included.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
::testing::AssertionResult same(const ReplayFrame& a, const ReplayFrame& b) {
    bool equal = sameBits(a.seconds, b.seconds) && a.actions == b.actions && a.input.back == b.input.back;
    for (std::size_t i = 0; i < a.input.axes.size(); ++i) equal = equal && sameBits(a.input.axes[i], b.input.axes[i]);
    equal = equal && sameBits(a.input.acceleration.x, b.input.acceleration.x) &&
            sameBits(a.input.acceleration.y, b.input.acceleration.y) &&
            sameBits(a.input.acceleration.z, b.input.acceleration.z);
    return equal ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "frames differ";
}

std::string encode(const std::vector<ReplayFrame>& frames, std::size_t takeEvery) {
    FrameWriter writer;
    std::string bytes;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        writer.add(frames[i]);
        if ((i + 1) % takeEvery == 0) bytes += writer.take();
    }
    return bytes + writer.take();
}

TEST(FrameCodec, EveryFrameComesBackBitForBitAcrossChunks) {
    const std::vector<ReplayFrame> frames = sampleFrames();
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{600}}) {
        FrameReader reader(encode(frames, chunk));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::optional<ReplayFrame> back = reader.next();
            ASSERT_TRUE(back) << "chunks of " << chunk << ": frame " << i << " missing";
            EXPECT_TRUE(same(*back, frames[i])) << "chunks of " << chunk << ": frame " << i;
        }
        EXPECT_FALSE(reader.next()) << "chunks of " << chunk;
        EXPECT_TRUE(reader.clean()) << "chunks of " << chunk;
    }
}

TEST(FrameCodec, RepeatedFramesCostLittle) {
    ReplayFrame idle;
    idle.seconds = 1.0f / 60.0f;
    FrameWriter writer;
    for (int i = 0; i < 18000; ++i) writer.add(idle);  // five minutes at 60 frames a second
    EXPECT_LT(writer.take().size(), 200u);
}

// A program killed mid-write leaves bytes cut anywhere: what is read is always a run of whole
// frames from the start, the same as written.
TEST(FrameCodec, BytesCutAnywhereGiveTheWholeFramesBeforeTheCut) {
    const std::vector<ReplayFrame> frames = sampleFrames();
    const std::string bytes = encode(frames, 600);
    std::size_t lastCount = 0;
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        FrameReader reader(bytes.substr(0, cut));
        std::size_t count = 0;
        while (const std::optional<ReplayFrame> f = reader.next()) {
            ASSERT_LT(count, frames.size()) << "cut at " << cut;
            ASSERT_TRUE(same(*f, frames[count])) << "cut at " << cut << ", frame " << count;
            ++count;
        }
        EXPECT_GE(count, lastCount) << "cut at " << cut << ": a longer prefix gave fewer frames";
        lastCount = count;
    }
    EXPECT_EQ(lastCount, frames.size());
}

TEST(FrameCodec, DamagedBytesNeverReadPastTheirEnd) {
    std::mt19937 random(7);
    const std::string good = encode(sampleFrames(), 600);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string bytes = good;
        for (int flips = 0; flips < 4; ++flips) bytes[random() % bytes.size()] = static_cast<char>(random());
        FrameReader reader(bytes);
        std::size_t count = 0;
        while (reader.next() && count < 100000) ++count;
        EXPECT_LT(count, 100000u) << "trial " << trial;
    }
}

TEST(FrameCodec, TheLevelStartComesBackWholeAndItsCutsAreRefused) {
    engine::replay::LevelStart start;
    start.scene = "level3h";
    start.store = {{"controlType", std::int32_t{4}}, {"t", 12.5f}, {"resumelevelname", std::string("level3h\t\n")}};
    start.timing.clock = {0.016f, 0.016f, 0.0165f, 1234.5678, 1300.25, 1.0f, 77777};
    start.timing.physicsAccumulator = 0.0123;
    start.seed = 0xdeadbeef;
    const std::string bytes = engine::replay::encodeStart(start);
    EXPECT_EQ(engine::replay::decodeStart(bytes), start);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(engine::replay::decodeStart(bytes.substr(0, cut))) << "cut at " << cut;
    }
}

} // namespace
} // namespace tests
