// One scene object's presence in the Bullet world: its dynamic body and its other collision objects.
#include "engine/bullet/ObjectBody.h"

#include "engine/bullet/BulletMath.h"
#include "engine/bullet/ColliderComponent.h"
#include "engine/bullet/MeshCollider.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::bullet {

namespace {

// Which kinds of collision object Bullet pairs at all. Static and kinematic things never touch
// each other, and a static trigger needs something with a body to report.
enum Group : int {
    // Each kind is one bit, so that a mask can name several. Bullet pairs two objects only when
    // each one's mask holds the other's group.
    DynamicGroup = 1,
    KinematicGroup = 2,
    StaticGroup = 4,
    StaticTriggerGroup = 8,
    BodyTriggerGroup = 16,
};
constexpr int everything = DynamicGroup | KinematicGroup | StaticGroup | StaticTriggerGroup | BodyTriggerGroup;

// Masks must agree in both directions, or the pair is dropped. Static and kinematic leave each
// other out, as do static and static trigger; dynamic bodies and triggers on a body take the
// default and meet everything.
int maskOf(int group) {
    switch (group) {
    case KinematicGroup: return DynamicGroup | StaticTriggerGroup | BodyTriggerGroup;
    case StaticGroup: return DynamicGroup | BodyTriggerGroup;
    case StaticTriggerGroup: return DynamicGroup | KinematicGroup | BodyTriggerGroup;
    default: return everything;
    }
}

// Bullet multiplies the two sides' friction; this makes any pair 0.6, a usual all-round value.
const btScalar friction = std::sqrt(btScalar(0.6));

// Bullet damps by (1 - d)^dt; this d gives the 1 / (1 + drag dt) per step that drag promises.
btScalar dampingFor(float drag, float step) {
    // Written as negated comparisons so that NaN also ends here, as no damping; a zero step would
    // otherwise divide by zero below.
    if (!(drag > 0.0f) || !(step > 0.0f)) return 0;
    // With drag 1 and step 0.02, d = 1 - 1.02^-50, about 0.63; Bullet then scales velocity by (1 -
    // d)^0.02 = 1 / 1.02 per step.
    return 1 - std::pow(1 + btScalar(drag) * step, -1 / btScalar(step));
}

} // namespace

ObjectBody::ObjectBody(std::uint64_t order, core::SceneObject& object, btDiscreteDynamicsWorld& world)
    : order_(order), object_(object), world_(world) {}

// Takes the objects out of the world before their owners free them, so the world must outlive this
// entry.
ObjectBody::~ObjectBody() { tearDown(); }

// Valid only for collision objects that went through tag(), which stores the pointer read here.
ObjectBody& ObjectBody::of(const btCollisionObject& collisionObject) {
    return *static_cast<ObjectBody*>(collisionObject.getUserPointer());
}

// The teardown comes first because it saves the current velocities into the body being replaced,
// not into the new one. Nothing is rebuilt until the next build().
void ObjectBody::setBody(RigidBodyComponent* body) {
    tearDown();
    body_ = body;
}

void ObjectBody::addCollider(ColliderComponent& collider) {
    tearDown();
    colliders_.push_back(&collider);
}

// The teardown must precede the erase, since the live collision objects still use this collider's
// shape.
void ObjectBody::removeCollider(const ColliderComponent& collider) {
    tearDown();
    std::erase(colliders_, &collider);
}

btTransform ObjectBody::pose() const { return toBullet(object_.position(), object_.rotation()); }

// Uses the scale recorded by build(), so offsets and shapes agree even if the object's scale has
// changed since.
btTransform ObjectBody::offsetOf(const ColliderComponent& collider) const {
    return btTransform(btQuaternion::getIdentity(), toBullet(collider.center().scaled(builtScale_)));
}

// partIndex is the position in parts_, or -1 for the dynamic body; colliderOf() turns it back into
// a collider.
void ObjectBody::tag(btCollisionObject& collisionObject, int partIndex) {
    collisionObject.setUserPointer(this);
    collisionObject.setUserIndex(partIndex);
    collisionObject.setFriction(friction);
    collisionObject.setRestitution(0);
}

// Makes the Bullet objects from the current colliders and body. On a dynamic body the solid
// colliders other than meshes merge into one rigid body, while triggers and refused meshes become
// parts of their own. With a kinematic body or none, every collider becomes a part. Calling it
// again while built does nothing.
void ObjectBody::build(float dampingStep) {
    if (built_) return;
    built_ = true;
    // Scale and version are recorded before anything is made: offsets and shapes read builtScale_,
    // and pushIfMoved() compares against both to notice later changes.
    builtScale_ = object_.lossyScale();
    synced_ = object_.transformVersion();
    const btTransform at = pose();
    const bool dynamic = body_ && !body_->isKinematic();
    std::vector<ColliderComponent*> solids;
    for (ColliderComponent* collider : colliders_) {
        if (!collider->isTrigger() && dynamic && !collider->isMesh()) {
            solids.push_back(collider);
            continue;
        }
        if (!collider->isTrigger() && dynamic) refuseMesh(*collider);
        addPart(*collider, at);
    }
    if (dynamic) {
        makeDynamic(std::move(solids), at, dampingStep);
    } else if (body_) {
        // Motion left from an earlier dynamic phase is dropped, so it cannot reappear when the
        // body turns dynamic again.
        body_->keptMotion() = {};
    }
    // Comes last because it needs all of the object's collision objects to exist.
    ignoreOwnPairs();
}

void ObjectBody::addPart(ColliderComponent& collider, const btTransform& at) {
    const bool kinematic = !collider.isTrigger() && body_ && body_->isKinematic();
    // The last value, followsBody, is true only for a trigger on a dynamic body. A refused mesh
    // gets false, so writeBack() leaves it where it stands while the body moves away.
    Part part{&collider, offsetOf(collider), nullptr, collider.isTrigger() && body_ && !body_->isKinematic()};
    btCollisionShape& shape = collider.shape(builtScale_);
    // The index the part will have once it is pushed at the end; tag() stores it before that.
    const int index = static_cast<int>(parts_.size());
    if (kinematic) {
        // Mass 0 means that forces and contacts never move it; its pose changes only through
        // pushIfMoved().
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
        info.m_startWorldTransform = at * part.offset;
        auto kinematic = std::make_unique<btRigidBody>(info);
        kinematic->setCollisionFlags(kinematic->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        tag(*kinematic, index);
        world_.addRigidBody(kinematic.get(), KinematicGroup, maskOf(KinematicGroup));
        // A kinematic body rests until its object moves (pushIfMoved wakes it) and falls asleep
        // again once it has stood still for a while, so switched-off and idle ones cost no step.
        kinematic->setActivationState(ISLAND_SLEEPING);
        part.object = std::move(kinematic);
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(at * part.offset);
        int group = StaticGroup;
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (collider.isTrigger()) {
            group = body_ ? BodyTriggerGroup : StaticTriggerGroup;
            // Contacts are still found, but they push nothing. With a body the trigger counts as
            // kinematic rather than static, since it can move.
            flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        }
        object->setCollisionFlags(flags);
        tag(*object, index);
        // What moves with a body stays awake so its pairs are tested; what stands still sleeps,
        // so the step skips its bounds.
        const bool moves = collider.isTrigger() && body_;
        object->forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world_.addCollisionObject(object.get(), group, maskOf(group));
        part.object = std::move(object);
    }
    parts_.push_back(std::move(part));
}

// Picks the cheapest shape that fits the solid colliders, adds the body to the world, then applies
// settings and restores kept motion. The body's origin, and so its centre of mass, is the object's
// origin wherever the colliders sit.
void ObjectBody::makeDynamic(std::vector<ColliderComponent*> solids, const btTransform& at, float dampingStep) {
    bodyColliders_ = std::move(solids);
    btCollisionShape* shape = nullptr;
    if (bodyColliders_.empty()) {
        empty_ = std::make_unique<btEmptyShape>();
        shape = empty_.get();
    } else if (bodyColliders_.size() == 1 && bodyColliders_[0]->center() == platform::Vec3{}) {
        shape = &bodyColliders_[0]->shape(builtScale_);
    } else {
        compound_ = std::make_unique<btCompoundShape>(false);
        // Child i of the compound is bodyColliders_[i]. colliderOf() relies on this order.
        for (ColliderComponent* collider : bodyColliders_) {
            compound_->addChildShape(offsetOf(*collider), &collider->shape(builtScale_));
        }
        shape = compound_.get();
    }
    const float mass = bodyMass();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertiaFor(*shape, mass));
    info.m_startWorldTransform = at;
    dynamic_ = std::make_unique<btRigidBody>(info);
    tag(*dynamic_, -1);
    // Without solid colliders the mask is 0: the body falls and takes forces but collides with
    // nothing.
    world_.addRigidBody(dynamic_.get(), DynamicGroup, bodyColliders_.empty() ? 0 : maskOf(DynamicGroup));
    dynamic_->forceActivationState(DISABLE_DEACTIVATION);
    // Must follow addRigidBody, which gives the body the world's gravity; a body that does not use
    // gravity has it cleared here.
    applySettings(dampingStep);
    BodyMotion& kept = body_->keptMotion();
    dynamic_->setLinearVelocity(toBullet(kept.velocity));
    dynamic_->setAngularVelocity(toBullet(kept.angularVelocity));
    dynamic_->applyCentralForce(toBullet(kept.force));
    dynamic_->applyTorque(toBullet(kept.torque));
    // Cleared once handed over, so that the same force is not applied again by a later build.
    kept = {};
}

btVector3 ObjectBody::inertiaFor(const btCollisionShape& shape, float mass) const {
    // A body without solid colliders turns like a solid ball of radius 0.5.
    if (&shape == empty_.get()) return btVector3(1, 1, 1) * (0.1f * mass);
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
    return inertia;
}

// Zero, negative and NaN masses are replaced, because Bullet treats a body of mass 0 as static and
// it would hang in place.
float ObjectBody::bodyMass() const {
    const float mass = body_->mass();
    if (mass > 0.0f) return mass;
    object_.world().log().error("RigidBody on object \"" + object_.name() + "\": mass " + std::to_string(mass) +
                                " is not above 0 kg; using 1 kg");
    return 1.0f;
}

void ObjectBody::refuseMesh(ColliderComponent& collider) const {
    // The cast holds because build() sends only colliders whose isMesh() is true here, and
    // MeshCollider is the class that returns it.
    auto& mesh = static_cast<MeshCollider&>(collider);
    if (mesh.refusalReported()) return;
    mesh.markRefusalReported();
    object_.world().log().error("MeshCollider on object \"" + object_.name() +
                                "\": a triangle mesh cannot move with a non-kinematic RigidBody; it stays static");
}

// Keeps an object from touching itself, for example a trigger reporting the solid body it is
// mounted on. Each Bullet object keeps its own ignore list, so every pair is set on both sides: a
// body with two triggers makes 3 pairs and 6 calls.
void ObjectBody::ignoreOwnPairs() {
    std::vector<btCollisionObject*> own;
    if (dynamic_) own.push_back(dynamic_.get());
    for (Part& part : parts_) own.push_back(part.object.get());
    for (std::size_t i = 0; i < own.size(); ++i) {
        for (std::size_t j = i + 1; j < own.size(); ++j) {
            own[i]->setIgnoreCollisionCheck(own[j], true);
            own[j]->setIgnoreCollisionCheck(own[i], true);
        }
    }
}

// Works on the live body without a rebuild, so its velocities stay. If no dynamic body exists it
// does nothing, and makeDynamic() applies the settings later.
void ObjectBody::applySettings(float dampingStep) {
    if (!dynamic_) return;
    const float mass = bodyMass();
    dynamic_->setMassProps(mass, inertiaFor(*dynamic_->getCollisionShape(), mass));
    // setMassProps changes only the local inertia; this brings the world-space tensor in line with
    // it.
    dynamic_->updateInertiaTensor();
    dynamic_->setDamping(dampingFor(body_->drag(), dampingStep), dampingFor(body_->angularDrag(), dampingStep));
    // Bullet turns gravity into a force with the mass it has when gravity is set, so this comes last.
    if (body_->useGravity()) {
        dynamic_->setFlags(dynamic_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        dynamic_->setGravity(world_.getGravity());
    } else {
        // The flag also keeps later changes of the world's gravity from reaching this body.
        dynamic_->setFlags(dynamic_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        dynamic_->setGravity(btVector3(0, 0, 0));
    }
}

// Undoes build() and saves a dynamic body's motion for the next one, so adding a collider in
// mid-flight does not stop the body. Does nothing when not built. Objects leave the world before
// they are freed, and the compound and empty shapes go after the objects that use them.
void ObjectBody::tearDown() {
    if (!built_) return;
    built_ = false;
    if (dynamic_) {
        // A body that was just made kinematic keeps nothing: it starts from rest when released.
        if (body_ && !body_->isKinematic()) {
            body_->keptMotion() = {fromBullet(dynamic_->getLinearVelocity()), fromBullet(dynamic_->getAngularVelocity()),
                                   fromBullet(dynamic_->getTotalForce()), fromBullet(dynamic_->getTotalTorque())};
        } else if (body_) {
            body_->keptMotion() = {};
        }
        world_.removeRigidBody(dynamic_.get());
        dynamic_.reset();
    }
    for (Part& part : parts_) world_.removeCollisionObject(part.object.get());
    parts_.clear();
    compound_.reset();
    empty_.reset();
    bodyColliders_.clear();
}

// Carries a move made by code into Bullet and returns whether there was one. An unchanged
// transform version costs only the comparison.
bool ObjectBody::pushIfMoved(float dampingStep) {
    if (!built_ || object_.transformVersion() == synced_) return false;
    // Shapes and offsets have the scale baked in, so a new scale needs a rebuild; a dynamic body's
    // velocities survive it through keptMotion().
    if (!(object_.lossyScale() == builtScale_)) {
        tearDown();
        build(dampingStep);
        return true;
    }
    synced_ = object_.transformVersion();
    const btTransform at = pose();
    if (dynamic_) {
        // Sets the pose only and leaves the velocities alone. The bounds are refreshed right
        // after, so the broadphase finds the body at its new place.
        dynamic_->setCenterOfMassTransform(at);
        world_.updateSingleAabb(dynamic_.get());
    }
    for (Part& part : parts_) {
        part.object->setWorldTransform(at * part.offset);
        if (part.object->isKinematicObject() && !part.followsBody) part.object->activate(true);
        world_.updateSingleAabb(part.object.get());
    }
    return true;
}

// Copies the pose Bullet computed to the scene object; kinematic and static objects have nothing
// to write.
void ObjectBody::writeBack() {
    if (!dynamic_) return;
    const btTransform& at = dynamic_->getWorldTransform();
    object_.setWorldPose(fromBullet(at.getOrigin()), fromBullet(at.getRotation()));
    // Read again after the write, which would otherwise look like a move by code and be pushed
    // back into Bullet.
    synced_ = object_.transformVersion();
    for (Part& part : parts_) {
        if (part.followsBody) part.object->setWorldTransform(at * part.offset);
    }
}

// Finds the collider behind a contact or ray hit. Parts are found by index. For the dynamic body a
// single collider is returned whatever child says; otherwise child is the compound's child index,
// so 1 of three gives bodyColliders_[1] and -1 gives nullptr.
ColliderComponent* ObjectBody::colliderOf(const btCollisionObject& collisionObject, int child) const {
    const int index = collisionObject.getUserIndex();
    if (index >= 0) return parts_[static_cast<std::size_t>(index)].collider;
    if (bodyColliders_.size() == 1) return bodyColliders_[0];
    if (child >= 0 && static_cast<std::size_t>(child) < bodyColliders_.size()) {
        return bodyColliders_[static_cast<std::size_t>(child)];
    }
    return nullptr;
}

} // namespace engine::bullet
