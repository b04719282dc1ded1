// The engine's scene object: hierarchy, cached world transform and the attached components.
#pragma once

#include "engine/core/ComponentSlot.h"
#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::core {

class Engine;

/// A scene object owned by an Engine. Besides the platform contract it offers the engine parts
/// (physics, scene building) a transform version that changes whenever the world transform does.
class SceneObject final : public platform::Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& name() const override { return name_; }
    void setName(std::string name) override { name_ = std::move(name); }
    const std::string& tag() const override { return tag_; }
    void setTag(std::string tag) override { tag_ = std::move(tag); }

    bool activeSelf() const override { return active_; }
    bool activeInHierarchy() const override;
    void setActive(bool active) override;

    platform::Object* parent() const override { return parent_; }
    void setParent(platform::Object* parent, bool keepWorld = true) override;
    std::size_t childCount() const override { return children_.size(); }
    platform::Object* child(std::size_t index) const override { return children_.at(index); }
    platform::Object* findChild(std::string_view path) const override;

    platform::Vec3 localPosition() const override { return localPosition_; }
    void setLocalPosition(platform::Vec3 position) override;
    platform::Quat localRotation() const override { return localRotation_; }
    void setLocalRotation(platform::Quat rotation) override;
    platform::Vec3 localScale() const override { return localScale_; }
    void setLocalScale(platform::Vec3 scale) override;
    platform::Vec3 position() const override;
    void setPosition(platform::Vec3 position) override;
    platform::Quat rotation() const override;
    void setRotation(platform::Quat rotation) override;
    platform::Vec3 lossyScale() const override;

    std::size_t componentCount() const override { return slots_.size(); }
    platform::Component* component(std::size_t index) const override { return slots_.at(index)->component.get(); }
    platform::Component* attach(std::unique_ptr<platform::Component> component) override;
    platform::Component* addComponent(std::string_view typeName) override;

    platform::World& world() const override;
    std::weak_ptr<const void> lifeToken() const override { return life_; }
    bool destroyRequested() const override { return destroyRequested_; }

    /// Sets position and rotation in world axes at once (one version step).
    void setWorldPose(platform::Vec3 position, platform::Quat rotation);
    /// Changes whenever the world transform of this object changes (its own or an ancestor's).
    std::uint64_t transformVersion() const { return version_; }

    // Engine-side access.
    Engine& engine() const { return engine_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    std::vector<std::unique_ptr<ComponentSlot>>& slots() { return slots_; }
    ComponentSlot* slotOf(const platform::Component& component) const;
    void markDestroyRequested() { destroyRequested_ = true; }
    /// Whether the object is part of the live scene (its build finished); only then do
    /// activation changes run callbacks.
    bool live() const { return live_; }
    void setLive(bool live) { live_ = live; }
    /// Detaches from the parent without touching transforms; used when destroying.
    void detachFromParent();
    /// Screen elements (see ScreenElement) on this object and every object below it.
    std::size_t screenElementsBelow() const { return screenElements_; }
    /// Counts one more screen element on this object (in its tally and its ancestors').
    void addScreenElement();
    /// Expires every handle to this object.
    void expire() { life_.reset(); }

private:
    void transformChanged();
    void refreshWorld() const;

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyRequested_ = false;
    bool live_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<ComponentSlot>> slots_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);

    platform::Vec3 localPosition_;
    platform::Quat localRotation_;
    platform::Vec3 localScale_ = platform::Vec3::one();
    mutable bool worldDirty_ = true;
    mutable platform::Vec3 worldPosition_;
    mutable platform::Quat worldRotation_;
    mutable platform::Vec3 worldScale_ = platform::Vec3::one();
    std::uint64_t version_ = 0;
    std::size_t screenElements_ = 0;
};

} // namespace engine::core
