// The same scene and input give the same physics, bit for bit, run after run.
#include "tests/engine/bullet/PhysicsFixture.h"

#include <bit>
#include <cstdint>

namespace tests {
namespace {

using engine::bullet::BoxCollider;
using engine::bullet::RigidBodyComponent;
using platform::Vec3;

class DeterminismTest : public PhysicsFixture {
protected:
    // A pile of balls falling onto a floor, a kinematic paddle sweeping through it, a trigger
    // zone, forces: everything that could pick up an order from addresses or hash tables.
    std::vector<std::uint32_t> run() {
        restart();
        events.clear();
        floor();
        add<TriggerRecorder>(staticBox("Zone", {0, 1, 0}, {3, 2, 3}, true), events);
        std::uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
        };
        std::vector<platform::Object*> balls;
        for (int i = 0; i < 30; ++i) {
            balls.push_back(ball("Ball" + std::to_string(i), {next() * 4, 2.0f + static_cast<float>(i) * 0.6f, next() * 4}));
            add<TriggerRecorder>(balls.back(), events);
        }
        platform::Object* paddle = placed("Paddle", {-6, 1, 0});
        add<RigidBodyComponent>(paddle)->setKinematic(true);
        add<BoxCollider>(paddle, Vec3{0.5f, 1, 6});

        std::vector<std::uint32_t> trace;
        for (int s = 0; s < 200; ++s) {
            paddle->setPosition({-6.0f + 0.06f * static_cast<float>(s), 1, 0});
            bodyOf(balls[static_cast<std::size_t>(s) % balls.size()]).addForce({next() * 50, 0, next() * 50});
            physicsSteps(1);
        }
        for (platform::Object* b : balls) {
            for (float f : {b->position().x, b->position().y, b->position().z, b->rotation().x, b->rotation().y,
                            b->rotation().z, b->rotation().w}) {
                trace.push_back(std::bit_cast<std::uint32_t>(f));
            }
        }
        return trace;
    }
};

TEST_F(DeterminismTest, TwoRunsOfTheSameSceneEndBitForBitAlike) {
    const std::vector<std::uint32_t> first = run();
    const std::vector<std::string> firstEvents = events;
    const std::vector<std::uint32_t> second = run();
    ASSERT_GT(firstEvents.size(), 10u) << "the balls should have met the zone";
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstEvents, events);
}

} // namespace
} // namespace tests
