// Components: the game's behaviour, attached to scene objects and driven by the engine's callbacks.
#pragma once

#include "platform/Object.h"
#include "platform/Sequence.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Collider;
class Component;
class World;

/// What a component asks of the engine for itself; implemented by the engine, set when the
/// component is attached. Game code calls the Component operations, not this.
/// The per-frame callbacks a component may leave to the base class.
enum class FrameCallback : unsigned char { FixedUpdate = 1, Update = 2, LateUpdate = 4, OnGUI = 8 };

class ComponentHost {
public:
    virtual ~ComponentHost() = default;
    /// The base class's empty frame callback ran: the engine stops calling that callback.
    virtual void callbackUnused(Component& component, FrameCallback callback) = 0;
    virtual void setComponentEnabled(Component& component, bool enabled) = 0;
    virtual void startSequence(Component& owner, std::string name, Sequence sequence) = 0;
    virtual void stopSequence(Component& owner, std::string_view name) = 0;
    virtual void stopAllSequences(Component& owner) = 0;
    virtual void invokeRepeating(Component& owner, std::string name, float delay, float interval,
                                 std::function<void()> operation) = 0;
    virtual void cancelInvoke(Component& owner, std::string_view name) = 0;
    virtual bool isInvoking(const Component& owner, std::string_view name) const = 0;
};

/// Base of every component. Configured fields are set from the scene before any callback.
///
/// Callbacks, per frame and across objects in the order the components were created:
///   awake()        once, when the object is first active in the hierarchy (after all objects of
///                  the scene, or of the copied template, exist and have their fields)
///   onEnable()     each time the component becomes running (object active and component enabled):
///                  the hook for what must happen whenever a panel is shown
///   start()        once, before the component's first frame step (also for objects made in play)
///   fixedUpdate()  each physics step (50 Hz by default; none while the time scale is 0), followed
///                  by the physics step itself and then its onTriggerEnter/onTriggerExit calls
///   update()       each frame
///   (timers, then sequences, are resumed here)
///   lateUpdate()   each frame, after all frame steps and sequences
///   onGUI()        the immediate-mode UI pass
///   onDisable()    each time it stops running (hidden, disabled, destroyed)
///   onDestroy()    once, when the object is destroyed
/// A component that is not running gets no callbacks except onDisable/onDestroy and trigger
/// leave events of contacts that end because it went away.
class Component {
public:
    virtual ~Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The empty frame steps tell the engine they are empty, so that it skips them from then on:
    // an override must not call them.
    virtual void fixedUpdate() { unused(FrameCallback::FixedUpdate); }
    virtual void update() { unused(FrameCallback::Update); }
    virtual void lateUpdate() { unused(FrameCallback::LateUpdate); }
    virtual void onGUI() { unused(FrameCallback::OnGUI); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// A trigger volume of this object and `other` started to touch (once per contact).
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    /// That contact ended, or one side was destroyed or switched off (once per contact).
    virtual void onTriggerExit(Collider& other) { (void)other; }

    /// The object this component is attached to.
    Object& object() const { return *object_; }
    World& world() const { return object_->world(); }

    bool enabled() const { return enabled_; }
    /// Enables or disables this component alone; onEnable/onDisable follow when running changes.
    void setEnabled(bool enabled) { host_->setComponentEnabled(*this, enabled); }
    /// Whether the component gets its callbacks: enabled, and its object active in the hierarchy.
    bool running() const { return enabled_ && object_->activeInHierarchy(); }

    /// Starts a timed sequence under an operation name and runs it at once to its first wait.
    /// It stops when it ends, when stopSequence names it, or when the object is hidden or destroyed.
    void startSequence(std::string name, Sequence sequence) {
        host_->startSequence(*this, std::move(name), std::move(sequence));
    }
    /// Stops every sequence of this component started under `name`.
    void stopSequence(std::string_view name) { host_->stopSequence(*this, name); }
    void stopAllSequences() { host_->stopAllSequences(*this); }
    /// Calls `operation` after `delay` seconds of game time and then every `interval` seconds
    /// (at most once a frame), until cancelled by the same name or the object is destroyed.
    /// Hiding the object does not stop it. An interval of 0 or less is refused with an error line.
    void invokeRepeating(std::string name, float delay, float interval, std::function<void()> operation) {
        host_->invokeRepeating(*this, std::move(name), delay, interval, std::move(operation));
    }
    /// Cancels the repeating timers of this component started under `name`.
    void cancelInvoke(std::string_view name) { host_->cancelInvoke(*this, name); }
    bool isInvoking(std::string_view name) const { return host_->isInvoking(*this, name); }

private:
    void unused(FrameCallback callback) {
        if (host_) host_->callbackUnused(*this, callback);
    }

    friend class ComponentAccess;
    Object* object_ = nullptr;
    ComponentHost* host_ = nullptr;
    bool enabled_ = true;
};

/// A handle to a component that knows when its object is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* component) : component_(component) {
        if (component) life_ = component->object().lifeToken();
    }
    T* get() const { return life_.expired() ? nullptr : component_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* component_ = nullptr;
    std::weak_ptr<const void> life_;
};

template <class T> T* Object::getComponent() const {
    for (std::size_t i = 0; i < componentCount(); ++i) {
        if (auto* found = dynamic_cast<T*>(component(i))) return found;
    }
    return nullptr;
}

template <class T> T* Object::getComponentInChildren() const {
    if (auto* own = getComponent<T>()) return own;
    for (std::size_t i = 0; i < childCount(); ++i) {
        if (auto* found = child(i)->getComponentInChildren<T>()) return found;
    }
    return nullptr;
}

} // namespace platform
