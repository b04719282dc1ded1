// The ball's path survives its bytes to within its step, in takes of any size, and cut or damaged bytes give the points before.
#include "engine/replay/BallPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tests {
namespace {

using engine::replay::PathWriter;
using engine::replay::decodePath;
using platform::Vec3;

constexpr float halfStep = 0.5f / PathWriter::unitsPerStep;

// A level's worth of ball: resting longer than one byte's run, rolling and curving, falling off
// an edge, thrown back to a checkpoint far away, and two points from nowhere (not a number, and
// beyond any course), which are kept as the origin.
std::vector<Vec3> samplePath() {
    std::vector<Vec3> points;
    Vec3 p{3.25f, 0.5f, -7.0f};
    for (int i = 0; i < 400; ++i) points.push_back(p);
    Vec3 v{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 600; ++i) {
        v = v + Vec3{0.004f * std::sin(0.01f * static_cast<float>(i)), 0.0f, 0.003f};
        p = p + v;
        points.push_back(p);
    }
    for (int i = 0; i < 80; ++i) {
        v.y -= 9.81f / 2500.0f;
        p = p + v;
        points.push_back(p);
    }
    points.push_back({-120.0f, 30.0f, 512.75f});
    points.push_back({std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f});
    points.push_back({1e30f, 0.0f, 0.0f});
    points.push_back({-120.0f, 30.0f, 512.75f});
    return points;
}

bool near(Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) <= halfStep && std::fabs(a.y - b.y) <= halfStep && std::fabs(a.z - b.z) <= halfStep;
}

std::string encode(const std::vector<Vec3>& points, std::size_t takeEvery) {
    PathWriter writer;
    std::string bytes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        writer.add(points[i]);
        if ((i + 1) % takeEvery == 0) bytes += writer.take();
    }
    return bytes + writer.take();
}

TEST(BallPathTest, PointsComeBackWithinHalfAStepWhateverTheTakes) {
    const std::vector<Vec3> points = samplePath();
    const std::vector<Vec3> expected = [&] {
        std::vector<Vec3> e = points;
        e[e.size() - 3] = {0.0f, 1.0f, 2.0f};
        e[e.size() - 2] = {0.0f, 0.0f, 0.0f};
        return e;
    }();
    const std::string whole = encode(points, points.size() + 1);
    for (const std::size_t every : {std::size_t{1}, std::size_t{7}, std::size_t{500}, points.size() + 1}) {
        const std::vector<Vec3> back = decodePath(encode(points, every));
        ASSERT_EQ(back.size(), points.size()) << "takes of " << every;
        for (std::size_t i = 0; i < back.size(); ++i) {
            ASSERT_TRUE(near(back[i], expected[i])) << "takes of " << every << ", point " << i << ": (" << back[i].x
                                                    << ", " << back[i].y << ", " << back[i].z << ")";
        }
    }
    // Resting and smooth rolling are what a level is made of; they must stay near a byte a point.
    EXPECT_LT(whole.size(), points.size()) << "bytes for " << points.size() << " points";
}

// The bytes are what replays files already hold, so they never change: three points at rest (a
// run), a near change, one point just as predicted, two more near changes and two wide ones.
TEST(BallPathTest, TheBytesOfEachKindOfPointStayAsTheyWereKept) {
    constexpr float step = 1.0f / PathWriter::unitsPerStep;
    const std::vector<Vec3> points{{0, 0, 0},         {0, 0, 0},          {0, 0, 0},  {step, 0, 0}, {2 * step, 0, 0},
                                   {3 * step, 0, -step}, {3 * step, 0, -2 * step}, {10, 0, 0}, {10, 0, 0}};
    const std::string kept("\x81\x57\x3e\x3d\x25\x7d\xfa\x13\x00\x06\x7d\xf9\x13\x00\x03", 15);
    EXPECT_EQ(encode(points, points.size() + 1), kept);
    const std::vector<Vec3> back = decodePath(kept);
    ASSERT_EQ(back.size(), points.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_TRUE(near(back[i], points[i])) << "point " << i;
}

TEST(BallPathTest, BytesCutAnywhereGiveThePointsBeforeTheCut) {
    const std::string bytes = encode(samplePath(), 300);
    const std::vector<Vec3> all = decodePath(bytes);
    std::size_t before = 0;
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        const std::vector<Vec3> some = decodePath(std::string_view(bytes).substr(0, cut));
        ASSERT_GE(some.size(), before) << "cut at " << cut;
        ASSERT_LE(some.size(), all.size()) << "cut at " << cut;
        for (std::size_t i = 0; i < some.size(); ++i) {
            ASSERT_EQ(some[i].x, all[i].x) << "cut at " << cut << ", point " << i;
            ASSERT_EQ(some[i].z, all[i].z) << "cut at " << cut << ", point " << i;
        }
        before = some.size();
    }
    EXPECT_EQ(before, all.size());
}

TEST(BallPathTest, DamagedBytesStopAtTheLastWholePoint) {
    PathWriter writer;
    writer.add({1.0f, 2.0f, 3.0f});
    writer.add({1.0f, 2.0f, 3.5f});
    const std::string good = writer.take();
    // 126 and 127 are no tag; a wide change that leaves every course is no point either.
    for (const std::string& bad : {std::string("\x7e"), std::string("\x7f\x3e"),
                                   std::string("\x7d\xff\xff\xff\xff\xff\xff\xff\x7f\x00\x00", 11)}) {
        const std::vector<Vec3> back = decodePath(good + bad + good);
        ASSERT_EQ(back.size(), 2u) << "after " << static_cast<int>(static_cast<unsigned char>(bad[0]));
        EXPECT_TRUE(near(back[1], {1.0f, 2.0f, 3.5f}));
    }
}

} // namespace
} // namespace tests
