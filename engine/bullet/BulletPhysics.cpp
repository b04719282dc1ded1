// Physics on Bullet: the dynamics world the engine steps, with its bodies, triggers and rays.
#include "engine/bullet/BulletPhysics.h"

#include <cassert>

#include "engine/bullet/BulletMath.h"
#include "engine/bullet/ColliderComponent.h"
#include "engine/bullet/CollisionConfiguration.h"
#include "engine/bullet/ObjectBody.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "platform/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine::bullet {

using platform::Vec3;

namespace {

// The closest hit on a collider that takes part in collisions: triggers, and bodies without any
// solid collider, are passed through.
struct ClosestSolidHit final : btCollisionWorld::RayResultCallback {
    // Replaces Bullet's own group and mask test, so the ray's filter fields play no part; only the
    // object's flags and mask decide.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->hasContactResponse() && proxy->m_collisionFilterMask != 0;
    }
    // Storing and returning the hit's fraction shortens the ray to this point, so Bullet goes on
    // to report only nearer hits. When the test ends, `child` and `normal` belong to the closest
    // one.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        // A compound reports its child as part -1, the child's index as the "triangle".
        const auto* info = result.m_localShapeInfo;
        child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
        // A local normal is turned by the object's rotation alone, as a direction has no position
        // to move.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    int child = -1;
    btVector3 normal{0, 0, 0};
};

} // namespace

BulletPhysics::BulletPhysics() { makeWorld(); }

// The world keeps plain pointers to its solver, broadphase and dispatcher, and the dispatcher to
// its configuration. The old ones are therefore destroyed from the user down to the used, and the
// new ones made the other way round.
void BulletPhysics::makeWorld() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_ = std::make_unique<CollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static things sleep and are re-bounded only when moved, so the step skips their bounds.
    world_->setForceUpdateAllAabbs(false);
}

// The broadphase tree, its pair cache, the solver's seed and the id counters all remember the
// scenes before; a world made anew forgets them, so a level plays the same after any history.
void BulletPhysics::startOver() {
    // Each ObjectBody was given a reference to the present world, so replacing the world under one
    // would leave it dangling. Where asserts are compiled out, the test below keeps the old world
    // instead.
    assert(bodies_.empty() && "startOver() on a world that still holds bodies or colliders");
    if (!bodies_.empty() || !used_) return;
    byObject_.clear();
    contacts_ = TriggerContacts{};
    // Numbering begins at 1 again, so the next scene's bodies and colliders get the same numbers
    // as in a fresh world.
    nextOrder_ = 1;
    nextColliderId_ = 1;
    buildDue_ = false;
    boundsStale_ = false;
    dampingStep_ = 1.0f / 50.0f;
    used_ = false;
    makeWorld();
}

BulletPhysics::~BulletPhysics() {
    // The bodies refer to the world, so they are dropped while it still exists, and the index of
    // plain pointers to them goes first.
    byObject_.clear();
    bodies_.clear();
}

std::unique_ptr<core::PhysicsBackend> createBulletPhysics() { return std::make_unique<BulletPhysics>(); }

ObjectBody* BulletPhysics::find(const platform::Object& object) const {
    const auto it = byObject_.find(&object);
    return it == byObject_.end() ? nullptr : it->second;
}

ObjectBody& BulletPhysics::findOrAdd(platform::Object& object) {
    if (ObjectBody* found = find(object)) return *found;
    used_ = true;
    // The cast is unchecked: every object handed to this class must be a core::SceneObject.
    auto& sceneObject = static_cast<core::SceneObject&>(object);
    // Entries are appended with rising order numbers, so the list stays in order of creation. Each
    // is held by pointer, so the addresses in byObject_ stay valid when the vector grows.
    bodies_.push_back(std::make_unique<ObjectBody>(nextOrder_++, sceneObject, *world_));
    byObject_[&object] = bodies_.back().get();
    return *bodies_.back();
}

void BulletPhysics::dropIfEmpty(const platform::Object& object) {
    ObjectBody* entry = find(object);
    if (!entry || !entry->empty()) return;
    // The index entry goes before the owner frees the ObjectBody, so find() cannot return a dead
    // one. Callers must not use their own pointer to it afterwards.
    byObject_.erase(&object);
    std::erase_if(bodies_, [entry](const std::unique_ptr<ObjectBody>& b) { return b.get() == entry; });
}

void BulletPhysics::addCollider(ColliderComponent& collider) {
    // A collider keeps its first id when it is removed and added again. 0 stands for "none yet",
    // which is why counting starts at 1.
    if (collider.physicsId() == 0) collider.setPhysicsId(nextColliderId_++);
    findOrAdd(collider.object()).addCollider(collider);
    // Nothing is built here. The flag leaves that to the next sync(), so several changes in a row
    // can share one build.
    buildDue_ = true;
}

void BulletPhysics::removeCollider(ColliderComponent& collider) {
    if (ObjectBody* entry = find(collider.object())) {
        entry->removeCollider(collider);
        dropIfEmpty(collider.object());
        buildDue_ = true;
    }
    // Last: the exits may run code that changes the world again.
    contacts_.endAll(collider);
}

void BulletPhysics::addBody(RigidBodyComponent& body) {
    ObjectBody& entry = findOrAdd(body.object());
    // Adding the same body twice is harmless; a second, different one is logged and the first
    // stays in charge.
    if (entry.body() && entry.body() != &body) {
        body.world().log().error("RigidBody on object \"" + body.object().name() +
                                 "\": the object has a running RigidBody already; this one is ignored");
        return;
    }
    entry.setBody(&body);
    buildDue_ = true;
}

void BulletPhysics::removeBody(RigidBodyComponent& body) {
    ObjectBody* entry = find(body.object());
    // A body that addBody() refused is not the entry's, so removing it must not disturb the one
    // that runs.
    if (!entry || entry->body() != &body) return;
    entry->setBody(nullptr);
    dropIfEmpty(body.object());
    buildDue_ = true;
    // touchingPairs() skips pairs in which neither object has a body, so contacts that relied on
    // this body have to be looked at now.
    contacts_.endUnbodied(body.object());
}

void BulletPhysics::rebuild(const RigidBodyComponent& body) {
    ObjectBody* entry = find(body.object());
    if (!entry || entry->body() != &body) return;
    // The old body goes at once, and the new one is made by the next sync() or liveBody(),
    // whichever comes first.
    entry->tearDown();
    buildDue_ = true;
}

void BulletPhysics::refreshSettings(const RigidBodyComponent& body) {
    ObjectBody* entry = find(body.object());
    if (entry && entry->body() == &body) entry->applySettings(dampingStep_);
}

// Builds the entry on the spot instead of waiting for sync(), so a body can be used straight after
// it was added. A body that is not the one its object runs gets nullptr.
btRigidBody* BulletPhysics::liveBody(const RigidBodyComponent& body) {
    ObjectBody* entry = find(body.object());
    if (!entry || entry->body() != &body) return nullptr;
    entry->build(dampingStep_);
    return entry->dynamicBody();
}

RigidBodyComponent* BulletPhysics::bodyOf(const ColliderComponent& collider) const {
    const ObjectBody* entry = find(collider.object());
    return entry ? entry->body() : nullptr;
}

Vec3 BulletPhysics::gravity() const { return fromBullet(world_->getGravity()); }

void BulletPhysics::setGravity(Vec3 gravity) {
    // Marks the world as used even with no body in it, since otherwise startOver() would return
    // early and keep this gravity for the next scene.
    used_ = true;
    world_->setGravity(toBullet(gravity));
}

// Brings Bullet up to date with the scene: due builds first, then the objects that were moved. It
// is const because raycast() needs it too.
void BulletPhysics::sync() const {
    if (buildDue_) {
        buildDue_ = false;
        for (const auto& entry : bodies_) entry->build(dampingStep_);
    }
    for (const auto& entry : bodies_) entry->pushIfMoved(dampingStep_);
}

void BulletPhysics::step(float seconds) {
    // The bodies' settings depend on the step length, so they are applied again when it changes,
    // say from 0.02 to 0.01. A step of 0 keeps the last length.
    if (seconds > 0.0f && seconds != dampingStep_) {
        dampingStep_ = seconds;
        for (const auto& entry : bodies_) entry->applySettings(dampingStep_);
    }
    sync();
    // With 0 as the most substeps, Bullet takes one step of exactly `seconds`, with no splitting
    // and no time carried over to the next call.
    world_->stepSimulation(seconds, 0);
    for (const auto& entry : bodies_) entry->writeBack();
    // Set before the contacts are updated, so that a ray cast from code they run already refreshes
    // the bounds.
    boundsStale_ = true;
    // The pairs are gathered into a list of their own first, so code run by the update may change
    // the world without disturbing the walk over the manifolds.
    contacts_.update(touchingPairs());
}

// Lists the collider pairs that touch with at least one trigger among them. A pair is added for
// each touching point, so two colliders that meet at four points appear four times.
std::vector<TouchingPair> BulletPhysics::touchingPairs() const {
    std::vector<TouchingPair> pairs;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        if (a.hasContactResponse() && b.hasContactResponse()) continue;
        const ObjectBody& ownerA = ObjectBody::of(a);
        const ObjectBody& ownerB = ObjectBody::of(b);
        // Colliders of one object do not trigger each other, and at least one of the two objects
        // must have a body.
        if (&ownerA == &ownerB || (!ownerA.body() && !ownerB.body())) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet also keeps points that are close but still apart: a distance of 0.01 is a gap
            // and is skipped, while 0 or -0.01 counts as touching.
            if (point.getDistance() > 0) continue;
            ColliderComponent* first = ownerA.colliderOf(a, point.m_index0);
            ColliderComponent* second = ownerB.colliderOf(b, point.m_index1);
            if (first && second) pairs.push_back({first, second});
        }
    }
    return pairs;
}

std::optional<platform::RayHit> BulletPhysics::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    const Vec3 unit = direction.normalized();
    // Written as a negation so that a NaN distance is refused along with 0 and negative ones.
    if (unit == Vec3{} || !(maxDistance > 0.0f)) return std::nullopt;
    // The cap keeps the end point finite when the caller asks for an infinite distance.
    const float reach = std::min(maxDistance, 100000.0f);
    // Objects added or moved since the last step must be in place before the ray is tested.
    sync();
    // Bounds are refreshed by the first ray after a step; later rays before the next step skip the
    // work.
    if (boundsStale_) {
        world_->updateAabbs();
        boundsStale_ = false;
    }
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + unit * reach);
    ClosestSolidHit hit;
    world_->rayTest(from, to, hit);
    if (!hit.m_collisionObject) return std::nullopt;
    ColliderComponent* collider = ObjectBody::of(*hit.m_collisionObject).colliderOf(*hit.m_collisionObject, hit.child);
    if (!collider) return std::nullopt;
    // The fraction is relative to the capped reach, not to maxDistance: 0.2 of a reach of 50 is a
    // distance of 10.
    return platform::RayHit{collider, fromBullet(from.lerp(to, hit.m_closestHitFraction)),
                            fromBullet(hit.normal.normalized()), hit.m_closestHitFraction * reach};
}

} // namespace engine::bullet
