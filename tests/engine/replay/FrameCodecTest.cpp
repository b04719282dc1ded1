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

// A level start with a stored value of each kind, a text among them with control characters.
engine::replay::LevelStart sampleStart() {
    engine::replay::LevelStart start;
    start.scene = "level3h";
    start.store = {{"controlType", std::int32_t{4}}, {"t", 12.5f}, {"resumelevelname", std::string("level3h\t\n")}};
    start.timing.clock = {0.016f, 0.016f, 0.0165f, 1234.5678, 1300.25, 1.0f, 77777};
    start.timing.physicsAccumulator = 0.0123;
    start.seed = 0xdeadbeef;
    return start;
}

TEST(FrameCodec, TheLevelStartComesBackWholeAndItsCutsAreRefused) {
    const engine::replay::LevelStart start = sampleStart();
    const std::string bytes = engine::replay::encodeStart(start);
    EXPECT_EQ(engine::replay::decodeStart(bytes), start);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(engine::replay::decodeStart(bytes.substr(0, cut))) << "cut at " << cut;
    }
}

// The bytes are what replays files already hold, so they never change: seconds in whole steps, two
// repeats, every part at once (seconds off the steps, two axes, two tilt axes, Back, a new control
// held and another pressed), a tilt that is no number with the first control, known by now, let
// go; and the sample level start.
TEST(FrameCodec, TheBytesOfFramesAndOfALevelStartStayAsTheyWereKept) {
    std::vector<ReplayFrame> frames;
    ReplayFrame f;
    f.seconds = 1.0f / 64.0f;
    for (int i = 0; i < 3; ++i) frames.push_back(f);
    f.seconds = 1.0f / 60.0f;
    f.input.axes = {0.25f, 0.0f, 0.0f, -0.5f};
    f.input.acceleration = {0.125f, 0.0f, -0.75f};
    f.input.back = true;
    f.actions = {{ActionKind::Hold, {3, 0, 2}}, {ActionKind::Press, {1}}};
    frames.push_back(f);
    f.input.back = false;
    f.input.acceleration.y = std::numeric_limits<float>::quiet_NaN();
    f.actions = {{ActionKind::Release, {3, 0, 2}}};
    frames.push_back(f);
    const std::string keptFrames("\x01\x80\x20\x82\x1f\x01\x89\x88\x88\x3c\x09\x80\x40\xfe\x7f\x05\x80\x20\x80\x40\x02\x01\x03\x03"
                                 "\x00\x02\x03\x01\x01\x14\x02\x01\x00\x00\xc0\x7f\x01\x06",
                                 38);
    EXPECT_EQ(encode(frames, frames.size() + 1), keptFrames);
    FrameReader reader(keptFrames);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::optional<ReplayFrame> back = reader.next();
        ASSERT_TRUE(back) << "frame " << i;
        EXPECT_TRUE(same(*back, frames[i])) << "frame " << i;
    }
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.clean());

    const engine::replay::LevelStart start = sampleStart();
    const std::string keptStart("\x07\x6c\x65\x76\x65\x6c\x33\x68\x6f\x12\x83\x3c\x6f\x12\x83\x3c\x02\x2b\x87\x3c\xad\xfa\x5c\x6d"
                                "\x45\x4a\x93\x40\x00\x00\x00\x00\x00\x51\x94\x40\x00\x00\x80\x3f\xd1\x2f\x01\x00\x00\x00\x00\x00"
                                "\x8d\x28\xed\x0d\xbe\x30\x89\x3f\xef\xbe\xad\xde\x03\x0b\x63\x6f\x6e\x74\x72\x6f\x6c\x54\x79\x70"
                                "\x65\x00\x04\x00\x00\x00\x0f\x72\x65\x73\x75\x6d\x65\x6c\x65\x76\x65\x6c\x6e\x61\x6d\x65\x02\x09"
                                "\x6c\x65\x76\x65\x6c\x33\x68\x09\x0a\x01\x74\x01\x00\x00\x48\x41",
                                112);
    EXPECT_EQ(engine::replay::encodeStart(start), keptStart);
    EXPECT_EQ(engine::replay::decodeStart(keptStart), start);
}

} // namespace
} // namespace tests
