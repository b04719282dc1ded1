// The base of the collision shape components: trigger flag, centre, and the Bullet shape they own.
#pragma once

#include "platform/Fields.h"
#include "platform/Physics.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace engine::bullet {

class BulletPhysics;

/// A collider adds itself to the physics world of its object's scene while it runs. Its shape is
/// made from its fields and its object's lossy scale when the world builds the object's body, and
/// made again when that scale has changed since.
class ColliderComponent : public platform::Collider {
public:
    ColliderComponent();
    /// A collider set up by code; `center` is in object axes before scaling.
    ColliderComponent(platform::Vec3 center, bool isTrigger);
    ~ColliderComponent() override;

    bool isTrigger() const override { return isTrigger_; }
    platform::RigidBody* attachedRigidBody() const override;
    void onEnable() override;
    void onDisable() override;

    /// Offset of the shape from the object's origin, in object axes before scaling.
    platform::Vec3 center() const { return center_; }
    /// A static triangle mesh, which only a kinematic body or no body may carry.
    virtual bool isMesh() const { return false; }
    /// The shape at world scale `scale`. Owned by the collider; it stays valid until a call with
    /// another scale or the collider's destruction, so the world drops its uses before either.
    btCollisionShape& shape(platform::Vec3 scale);
    /// Order of first addition to the physics world, which sorts trigger reports; 0 before that.
    std::uint64_t physicsId() const { return physicsId_; }
    void setPhysicsId(std::uint64_t id) { physicsId_ = id; }

protected:
    /// Makes the shape centred on its own origin, with `scale` applied to its sizes.
    virtual std::unique_ptr<btCollisionShape> makeShape(platform::Vec3 scale) = 0;
    /// Declares the fields every collider has; each collider's describe() calls it first.
    template <class T> static void describeCommon(platform::FieldList<T>& f) {
        f.template field<platform::Vec3>("center", &T::center_);
        f.template field<bool>("isTrigger", &T::isTrigger_);
    }
    BulletPhysics& physics() const;
    /// Bullet's collision margin for a box-like shape whose smallest half extent is given: its
    /// usual 0.04, less for thin shapes so the margin never eats the shape.
    static float marginFor(float smallestHalfExtent);

    platform::Vec3 center_;
    bool isTrigger_ = false;

private:
    std::unique_ptr<btCollisionShape> shape_;
    platform::Vec3 shapeScale_;
    std::uint64_t physicsId_ = 0;
};

} // namespace engine::bullet
