// The engine's scene object: hierarchy, cached world transform and the attached components.
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine::core {

using platform::Quat;
using platform::Vec3;

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// The walk goes from this object up to the root, so one inactive ancestor is enough to make the
// whole branch below it inactive, whatever the flags there say.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

void SceneObject::setActive(bool active) {
    // Setting the current value again must stay silent, or the engine would be told of an
    // activation change that did not happen.
    if (active_ == active) return;
    active_ = active;
    // The tally covers the whole subtree, so switching a branch that holds no screen element
    // leaves the screen alone.
    if (screenElements_ > 0) engine_.screenChanged();
    if (live_) engine_.activationChanged(*this);
}

void SceneObject::setParent(platform::Object* parent, bool keepWorld) {
    auto* newParent = static_cast<SceneObject*>(parent);
    if (newParent == parent_) return;
    // A cycle would make every loop over parent_ endless. Where assert is compiled out, the return
    // leaves the hierarchy as it was.
    for (const SceneObject* o = newParent; o; o = o->parent_) {
        assert(o != this && "setParent: an object cannot become its own descendant");
        if (o == this) return;
    }
    // Pose and activity are read while the old parent still applies; after the switch they would
    // be worked out from the new chain.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const bool wasActive = activeInHierarchy();
    detachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // detachFromParent() has already taken this subtree's tally off the old ancestors. With a
    // tally of 3, each old ancestor has lost 3 and each new one gains 3.
    if (screenElements_ > 0) {
        for (SceneObject* o = parent_; o; o = o->parent_) o->screenElements_ += screenElements_;
        engine_.screenChanged();
    }
    // Either branch reaches transformChanged() once. Keeping the world pose covers position and
    // rotation only: the local scale stays, so lossyScale() may change with the new parent.
    if (keepWorld) {
        setWorldPose(worldPosition, worldRotation);
    } else {
        transformChanged();
    }
    if (live_ && wasActive != activeInHierarchy()) engine_.activationChanged(*this);
}

void SceneObject::detachFromParent() {
    if (!parent_) return;
    // The tallies must be corrected before parent_ is cleared, since the loop climbs through it.
    for (SceneObject* o = parent_; o; o = o->parent_) o->screenElements_ -= screenElements_;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

// Each round matches one path part against the direct children: "a/b" finds "a", then looks for
// "b" under it. Among children of the same name the first wins, with no return to try the others.
// An empty path gives nullptr.
platform::Object* SceneObject::findChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : current->children_) {
            if (c->name_ == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

void SceneObject::setLocalPosition(Vec3 position) {
    localPosition_ = position;
    transformChanged();
}

void SceneObject::setLocalRotation(Quat rotation) {
    localRotation_ = rotation.normalized();
    transformChanged();
}

void SceneObject::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    transformChanged();
}

void SceneObject::refreshWorld() const {
    if (!worldDirty_) return;
    // The recursion climbs until it meets an ancestor whose cache is current, then fills the
    // caches on the way back down.
    if (parent_) {
        parent_->refreshWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = parent_->worldScale_.scaled(localScale_);
        // Scale applies first, then rotation, then the offset. An unrotated parent at x = 10 with
        // scale 2 puts a child with local x = 1 at 12.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * parent_->worldScale_.scaled(localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
}

Vec3 SceneObject::position() const {
    refreshWorld();
    return worldPosition_;
}

Quat SceneObject::rotation() const {
    refreshWorld();
    return worldRotation_;
}

Vec3 SceneObject::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

void SceneObject::setPosition(Vec3 position) { setWorldPose(position, rotation()); }

void SceneObject::setRotation(Quat rotation) { setWorldPose(position(), rotation); }

void SceneObject::setWorldPose(Vec3 position, Quat rotation) {
    rotation = rotation.normalized();
    if (parent_) {
        const Quat parentRotation = parent_->rotation();
        const Vec3 parentScale = parent_->lossyScale();
        // This undoes the steps of refreshWorld() in reverse. For world x = 12 under an unrotated
        // parent at 10 with scale 2, the difference 2 divided by 2 gives local x = 1.
        const Vec3 local = parentRotation.inverse() * (position - parent_->position());
        // On an axis with parent scale 0 every local value lands on the parent's own place, so 0
        // is stored instead of dividing by zero.
        localPosition_ = {parentScale.x != 0.0f ? local.x / parentScale.x : 0.0f,
                          parentScale.y != 0.0f ? local.y / parentScale.y : 0.0f,
                          parentScale.z != 0.0f ? local.z / parentScale.z : 0.0f};
        localRotation_ = (parentRotation.inverse() * rotation).normalized();
    } else {
        localPosition_ = position;
        localRotation_ = rotation;
    }
    transformChanged();
}

// The walk does not stop at children that are already dirty, because their version must still
// change for readers that compare transformVersion().
void SceneObject::transformChanged() {
    worldDirty_ = true;
    ++version_;
    for (SceneObject* c : children_) c->transformChanged();
}

platform::Component* SceneObject::attach(std::unique_ptr<platform::Component> component) {
    assert(component && "attach: null component");
    auto slot = std::make_unique<ComponentSlot>();
    slot->component = std::move(component);
    slot->owner = this;
    // The slot lives on the heap, so this reference holds even when slots_ grows and moves its
    // pointers.
    ComponentSlot& added = *slot;
    slots_.push_back(std::move(slot));
    // The slot is stored first, so slotOf() already finds the component while the engine adopts
    // it.
    engine_.adopt(added);
    return added.component.get();
}

platform::Component* SceneObject::addComponent(std::string_view typeName) {
    const platform::ComponentType* type = engine_.registry().find(typeName);
    if (!type) {
        engine_.log().error("addComponent on object \"" + name_ + "\": no component type \"" + std::string(typeName) +
                            "\"");
        return nullptr;
    }
    return attach(type->create());
}

platform::World& SceneObject::world() const { return engine_; }

void SceneObject::addScreenElement() {
    // Counting in every ancestor lets setActive() and setParent() test one number instead of
    // searching the subtree.
    for (SceneObject* o = this; o; o = o->parent_) ++o->screenElements_;
}

ComponentSlot* SceneObject::slotOf(const platform::Component& component) const {
    // Components are matched by address, so one attached to another object gives nullptr.
    for (const auto& slot : slots_) {
        if (slot->component.get() == &component) return slot.get();
    }
    return nullptr;
}

} // namespace engine::core
