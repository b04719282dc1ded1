// The cost of one physics step: 200 rolling balls on a floor among 500 static trigger boxes.
#include "bench/BenchScenes.h"
#include "engine/bullet/BoxCollider.h"
#include "engine/bullet/BulletPhysics.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "engine/bullet/SphereCollider.h"
#include "engine/headless/HeadlessGame.h"
#include "platform/World.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::Vec3;

// Counts its trigger's contacts, as the gems do, so reports cost what the game's cost.
class ContactCounter : public platform::Component {
public:
    void onTriggerEnter(platform::Collider&) override { ++enters; }
    void onTriggerExit(platform::Collider&) override { ++exits; }
    // Both totals run from creation and are never reset, so they include the warm-up steps; the
    // benchmark allows for that when it averages them.
    long enters = 0;
    long exits = 0;
};

platform::Object* at(platform::World& world, const std::string& name, Vec3 position) {
    platform::Object* object = world.createObject(name);
    object->setPosition(position);
    return object;
}

// Builds the scene in code and then calls the physics step directly rather than through a game
// frame, which keeps other frame work out of the figure. The log, registry, scenes and folder are
// declared before the game that uses them, so the game is destroyed first.
void BM_PhysicsStep(benchmark::State& state) {
    bench::NoLog log;
    platform::ComponentRegistry registry;
    engine::runtime::registerComponents(registry, {});
    bench::EmptyScene scenes;
    const tests::TempDir dir;
    const auto savePath = dir.path() / "save.db";
    {
        engine::headless::HeadlessGame game(log, savePath, registry, scenes, {});
        engine::core::Engine& world = game.engine();
        world.loadSceneNow("bench");
        at(world, "Floor", {0, -0.5f, 0})->addComponent<engine::bullet::BoxCollider>(Vec3{200, 1, 200});
        std::vector<ContactCounter*> counters;
        for (int i = 0; i < 500; ++i) {
            const float x = static_cast<float>(i % 25) * 2.4f - 30.0f;
            const float z = static_cast<float>(i / 25) * 2.4f - 24.0f;
            platform::Object* gem = at(world, "Gem" + std::to_string(i), {x, 0.5f, z});
            // No rigid body is added, so the box stays where it is and only reports the balls
            // passing through.
            gem->addComponent<engine::bullet::BoxCollider>(Vec3{1, 1, 1}, Vec3{}, true);
            counters.push_back(gem->addComponent<ContactCounter>());
        }
        std::vector<platform::Object*> balls;
        for (int i = 0; i < 200; ++i) {
            const float x = static_cast<float>(i % 20) * 3.0f - 30.0f;
            const float z = static_cast<float>(i / 20) * 3.0f - 15.0f;
            // The height equals the radius, so each ball starts touching the floor and has no drop
            // to settle from.
            platform::Object* ball = at(world, "Ball" + std::to_string(i), {x, 0.5f, z});
            ball->addComponent<engine::bullet::RigidBodyComponent>();
            ball->addComponent<engine::bullet::SphereCollider>(0.5f);
            balls.push_back(ball);
        }
        // The reference cast throws std::bad_cast if the engine runs on another physics
        // implementation, so the benchmark can't measure the wrong one.
        auto& physics = dynamic_cast<engine::bullet::BulletPhysics&>(world.physics());
        const float step = 1.0f / 50.0f;
        // Each ball is pushed towards the middle as the game's movement pushes the ball, so
        // balls keep rolling over the trigger boxes.
        const auto pushAndStep = [&] {
            // The push is repeated before every step. This loop, with its component lookups, lies
            // inside the timed region, so the result is slightly more than the bare step.
            for (platform::Object* ball : balls) {
                const Vec3 toMiddle = (Vec3{} - ball->position()).normalized();
                ball->getComponent<platform::RigidBody>()->addForce(toMiddle * 2.0f);
            }
            physics.step(step);
        };
        // One simulated second, untimed, gets the balls rolling. The divisor of reportsPerStep
        // below uses the same 50, so the two must change together.
        for (int i = 0; i < 50; ++i) pushAndStep();
        for (auto _ : state) pushAndStep();
        long reports = 0;
        for (const ContactCounter* c : counters) reports += c->enters + c->exits;
        // Read once, after the last step: a snapshot, not an average.
        state.counters["contacts"] = static_cast<double>(physics.contactCount());
        // The warm-up's reports are in the sum, so its steps are in the divisor: 2,100 reports
        // over 1,000 iterations plus 50 warm-up steps give 2 per step.
        state.counters["reportsPerStep"] =
            static_cast<double>(reports) / static_cast<double>(state.iterations() + 50);
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
