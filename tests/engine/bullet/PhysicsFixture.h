// The engine fixture with helpers for physics scenes: placed objects, bodies, exact physics steps.
#pragma once

#include "engine/bullet/BoxCollider.h"
#include "engine/bullet/BulletPhysics.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "engine/bullet/SphereCollider.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace tests {

/// Writes "Object.enter Other" and "Object.exit Other" for each trigger report it gets; may act
/// on an enter to test what callbacks can do to the world.
class TriggerRecorder : public platform::Component {
public:
    using Reaction = std::function<void(TriggerRecorder& self, platform::Collider& other)>;
    explicit TriggerRecorder(std::vector<std::string>& events, Reaction onEnter = {})
        : events_(events), onEnter_(std::move(onEnter)) {}

    void onTriggerEnter(platform::Collider& other) override {
        events_.push_back(object().name() + ".enter " + other.object().name());
        if (onEnter_) onEnter_(*this, other);
    }
    void onTriggerExit(platform::Collider& other) override {
        events_.push_back(object().name() + ".exit " + other.object().name());
    }

private:
    std::vector<std::string>& events_;
    Reaction onEnter_;
};

class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float physicsStep = 1.0f / 50.0f;

    /// Runs `count` frames of one physics step each.
    void physicsSteps(int count = 1) { step(count, physicsStep); }

    platform::Object* placed(const std::string& name, platform::Vec3 position) {
        platform::Object* object = spawn(name);
        object->setPosition(position);
        return object;
    }
    /// A static box collider (a trigger when `trigger`).
    platform::Object* staticBox(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                                bool trigger = false) {
        platform::Object* object = placed(name, position);
        add<engine::bullet::BoxCollider>(object, size, platform::Vec3{}, trigger);
        return object;
    }
    /// A dynamic ball: RigidBody and a sphere collider.
    platform::Object* ball(const std::string& name, platform::Vec3 position, float radius = 0.5f) {
        platform::Object* object = placed(name, position);
        add<engine::bullet::RigidBodyComponent>(object);
        add<engine::bullet::SphereCollider>(object, radius);
        return object;
    }
    /// The floor most scenes stand on: its top face is at y = 0.5.
    platform::Object* floor() { return staticBox("Floor", {0, 0, 0}, {40, 1, 40}); }

    static engine::bullet::RigidBodyComponent& bodyOf(platform::Object* object) {
        return *object->getComponent<engine::bullet::RigidBodyComponent>();
    }
    engine::bullet::BulletPhysics& physics() { return dynamic_cast<engine::bullet::BulletPhysics&>(engine().physics()); }

    std::vector<std::string> events;
};

} // namespace tests
