// Scene objects: name, tag, active flag, hierarchy, transform and components.
#pragma once

#include "platform/Math.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class World;

/// An object of the running scene. Created by the engine (scene load, World::instantiate,
/// World::createObject) and destroyed by it (World::destroy, scene unload); hold an ObjectRef,
/// not a raw pointer, across frames.
class Object {
public:
    virtual ~Object() = default;

    virtual const std::string& name() const = 0;
    virtual void setName(std::string name) = 0;
    virtual const std::string& tag() const = 0;
    virtual void setTag(std::string tag) = 0;

    /// The object's own active flag.
    virtual bool activeSelf() const = 0;
    /// Whether the object and all its ancestors are active: only then do its components run.
    virtual bool activeInHierarchy() const = 0;
    /// Shows or hides the object; its components get shown/hidden callbacks on changes.
    virtual void setActive(bool active) = 0;

    virtual Object* parent() const = 0;
    /// Re-parents; nullptr makes it a root. Keeps the world transform when `keepWorld`.
    virtual void setParent(Object* parent, bool keepWorld = true) = 0;
    virtual std::size_t childCount() const = 0;
    virtual Object* child(std::size_t index) const = 0;
    /// A descendant by path of names ("Panel/Button"), active or not; nullptr when none.
    virtual Object* findChild(std::string_view path) const = 0;

    /// Transform relative to the parent (world when a root). Rotations are unit quaternions.
    virtual Vec3 localPosition() const = 0;
    virtual void setLocalPosition(Vec3 position) = 0;
    virtual Quat localRotation() const = 0;
    virtual void setLocalRotation(Quat rotation) = 0;
    virtual Vec3 localScale() const = 0;
    virtual void setLocalScale(Vec3 scale) = 0;
    /// World transform.
    virtual Vec3 position() const = 0;
    virtual void setPosition(Vec3 position) = 0;
    virtual Quat rotation() const = 0;
    virtual void setRotation(Quat rotation) = 0;
    /// World scale, ignoring shear.
    virtual Vec3 lossyScale() const = 0;
    /// This object's forward (+Z), up (+Y) and right (+X) in world axes.
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    virtual std::size_t componentCount() const = 0;
    virtual Component* component(std::size_t index) const = 0;
    /// Attaches a component made by code; it gets its callbacks like one loaded from a scene.
    virtual Component* attach(std::unique_ptr<Component> component) = 0;
    /// Creates and attaches a component by its registered type name; nullptr (and an error
    /// line) when no such type is registered.
    virtual Component* addComponent(std::string_view typeName) = 0;

    /// The first component of type T (or derived from it), or nullptr.
    template <class T> T* getComponent() const;
    /// The first component of type T on this object or a descendant (depth first), or nullptr.
    template <class T> T* getComponentInChildren() const;
    template <class T, class... Args> T* addComponent(Args&&... args) {
        return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    /// The world that owns this object.
    virtual World& world() const = 0;
    /// Expires when the object is destroyed; handles watch it.
    virtual std::weak_ptr<const void> lifeToken() const = 0;
    /// Whether a destroy was requested (it takes effect at the end of the frame or after its delay).
    virtual bool destroyRequested() const = 0;
};

/// A handle to a scene object that knows when the object is gone.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* object) : object_(object) {
        if (object) life_ = object->lifeToken();
    }
    /// The object, or nullptr once it was destroyed (or when the handle is empty).
    Object* get() const { return life_.expired() ? nullptr : object_; }
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

private:
    Object* object_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace platform
