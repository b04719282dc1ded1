// Our component engine: one running game with its scene, clock, scheduler and services.
#include "engine/core/Engine.h"

#include "engine/core/ComponentAccess.h"
#include "engine/core/GuardedCall.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <exception>

namespace engine::core {

// Runs one game: it owns the scene's objects, drives their components' callbacks and switches
// scenes. Objects are made dormant and go live through wake or a scene load; activation then takes
// their components through awake, onEnable, the start queue and the per-frame callback lists.
// Destroy and load requests only leave a mark, which runFrame acts on at the end of the frame. The
// callback lists and start queue hold plain pointers to slots that the objects own, so compact
// must clear those pointers before it frees objects.
Engine::Engine(EngineDevices devices, EngineSettings settings)
    : store_(devices.store),
      input_(devices.input),
      log_(devices.log),
      random_(devices.random),
      display_(devices.display),
      render_(devices.render),
      registry_(devices.registry),
      sceneSource_(devices.scenes),
      http_(devices.http),
      culture_(devices.culture),
      config_(devices.config),
      physics_(std::move(devices.physics)),
      analytics_(devices.analytics),
      games_(devices.games),
      replays_(devices.replays),
      settings_(settings),
      scheduler_(devices.log) {
    clock_.setFixedDeltaTime(settings_.fixedDeltaTime);
}

Engine::~Engine() {
    // Done in the body, while every member still exists, because onDisable and onDestroy handlers
    // may call back into physics, the scheduler or the log.
    unloadScene();
    scheduler_.clear();
}

template <class Call> void Engine::guardedCall(ComponentSlot& slot, const char* what, Call&& call) {
    core::guardedCall(log_, what, *slot.owner, [&] { call(*slot.component); });
}

Engine::CallbackList& Engine::listOf(platform::FrameCallback callback) {
    // The callback value must have exactly one bit set, and the bit's position is the list's
    // index: a value of 4 has two trailing zeros and selects list 2.
    return callbacks_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(callback)))];
}

template <class Call> void Engine::forEachRunning(platform::FrameCallback callback, const char* what, Call&& call) {
    const auto bit = static_cast<unsigned char>(callback);
    CallbackList& list = listOf(callback);
    if (list.stale) {
        // Slots whose component left this callback at its default are dropped here, before the
        // pass, because callbackUnused can run during the pass, when erasing would shift the
        // indexes.
        std::erase_if(list.slots, [bit](const ComponentSlot* s) { return (s->unusedCallbacks & bit) != 0; });
        list.stale = false;
    }
    // Components attached during the pass wait for the next one; the list only grows meanwhile.
    const std::size_t count = list.slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        ComponentSlot& slot = *list.slots[i];
        // Tested again for each slot, since an earlier handler in the same pass may have disabled
        // or deactivated this component.
        if (slot.running && slot.started && !slot.destroyed && !(slot.unusedCallbacks & bit)) {
            guardedCall(slot, what, call);
        }
    }
}

void Engine::callbackUnused(platform::Component& component, platform::FrameCallback callback) {
    auto& owner = static_cast<SceneObject&>(component.object());
    if (ComponentSlot* slot = owner.slotOf(component)) {
        // The bit takes effect at once, as passes test it, while the list itself is only marked
        // for cleaning by the next pass.
        slot->unusedCallbacks |= static_cast<unsigned char>(callback);
        listOf(callback).stale = true;
    }
}

void Engine::openUrl(const std::string& url) {
    const auto startsWith = [&url](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    // Turns away spaces and control characters. The cast keeps bytes above 127 from counting as
    // negative, and so as less than a space.
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (!plain || !(startsWith("http://") || startsWith("https://"))) {
        log_.error("refused to open \"" + url + "\": only http and https addresses without spaces are opened");
        return;
    }
    openedUrls_.push_back(url);
    if (urlOpener_) urlOpener_(url);
}

void Engine::runFrame(float unscaledSeconds) {
    inFrame_ = true;
    const float scaled = clock_.beginFrame(unscaledSeconds);
    // Starts run before each group of callbacks, so a component enabled in one part of the frame
    // has its start before its first callback in the next part.
    runStarts();
    const double fixed = clock_.fixedDeltaTime();
    physicsAccumulator_ += scaled;
    int steps = 0;
    // Whole steps are taken out of the saved-up time: 0.05 s at a step of 0.02 s gives two steps
    // and leaves 0.01 s. The small margin keeps rounding from putting off a step that is due.
    while (physicsAccumulator_ + 1e-9 >= fixed && steps < settings_.maxPhysicsStepsPerFrame) {
        if (beforePhysicsStep_) beforePhysicsStep_();
        // While this is set, deltaTime gives the fixed step, so fixedUpdate and the physics
        // callbacks see the same step length.
        clock_.setInPhysicsStep(true);
        forEachRunning(platform::FrameCallback::FixedUpdate, "fixedUpdate", [](platform::Component& c) { c.fixedUpdate(); });
        if (physics_) physics_->step(static_cast<float>(fixed));
        clock_.setInPhysicsStep(false);
        physicsAccumulator_ -= fixed;
        ++steps;
    }
    // Time beyond the step limit is dropped down to one step, or a slow frame would burden the
    // ones after it. With a limit of 5 and 1 s to catch up at 0.02 s, 0.9 s remains and is cut to
    // 0.02 s.
    if (physicsAccumulator_ > fixed) physicsAccumulator_ = fixed;
    runStarts();
    forEachRunning(platform::FrameCallback::Update, "update", [](platform::Component& c) { c.update(); });
    scheduler_.runTimers(clock_.preciseTime());
    // Timers and sequences come after update and before lateUpdate, so lateUpdate sees what they
    // changed.
    scheduler_.resumeDue(clock_.preciseTime(), clock_.frameCount());
    runStarts();
    forEachRunning(platform::FrameCallback::LateUpdate, "lateUpdate", [](platform::Component& c) { c.lateUpdate(); });
    runStarts();
    gui_.beginPass();
    forEachRunning(platform::FrameCallback::OnGUI, "onGUI", [](platform::Component& c) { c.onGUI(); });
    gui_.endPass();
    // Destruction comes after the last callback pass, because compact erases from the lists that
    // the passes walk. The scene switch follows, so requested destroys are carried out in the old
    // scene.
    destroyDue();
    switchSceneIfRequested();
    clock_.endFrame();
    inFrame_ = false;
}

FrameTiming Engine::timing() const {
    FrameTiming timing{clock_.state(), physicsAccumulator_};
    // A scene loaded at the end of a frame starts in the next one, which that frame's end counts.
    if (inFrame_) ++timing.clock.frames;
    return timing;
}

void Engine::restoreTiming(const FrameTiming& timing) {
    clock_.restore(timing.clock);
    physicsAccumulator_ = timing.physicsAccumulator;
}

void Engine::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<ComponentSlot*> queue;
        // Swapped out because a start handler may queue more components; the outer loop takes
        // those in the next round.
        queue.swap(startQueue_);
        for (ComponentSlot* slot : queue) {
            // A slot can be queued twice when it is disabled and enabled again before its start.
            // One that is not running now is dropped here and queued again when it next runs.
            if (slot->destroyed || slot->started || !slot->running) continue;
            slot->started = true;
            guardedCall(*slot, "start", [](platform::Component& c) { c.start(); });
        }
    }
}

// --- objects -------------------------------------------------------------------------------

SceneObject* Engine::createDormant(std::string name, SceneObject* parent) {
    // The new object is not live yet, so components attached to it are bound and listed but get no
    // callbacks until it is woken.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = objects_.back().get();
    if (parent) object->setParent(parent, false);
    return object;
}

namespace {
void markLive(SceneObject& root) {
    root.setLive(true);
    for (SceneObject* c : root.children()) markLive(*c);
}
} // namespace

void Engine::wake(SceneObject& root) {
    // The whole subtree goes live before the first callback, because activationChanged skips
    // children that are not live.
    markLive(root);
    if (root.screenElementsBelow() > 0) screenChanged();
    activationChanged(root);
}

void Engine::adopt(ComponentSlot& slot) {
    // Binding comes first, since the callbacks that may follow below reach the object and the
    // engine through the component.
    platform::ComponentAccess::bind(*slot.component, *slot.owner, *this);
    // A new component joins every callback list; callbackUnused later marks the ones it does not
    // need.
    for (CallbackList& list : callbacks_) list.slots.push_back(&slot);
    slot.screenElement = dynamic_cast<const ScreenElement*>(slot.component.get());
    if (slot.screenElement) {
        slot.owner->addScreenElement();
        screenChanged();
    }
    if (slot.owner->live()) becomeRunning(slot);
}

void Engine::becomeRunning(ComponentSlot& slot) {
    SceneObject& owner = *slot.owner;
    if (!owner.activeInHierarchy() || slot.destroyed) return;
    if (!slot.awoken) {
        // Set before the call, so awake runs once even if its handler leads back here.
        slot.awoken = true;
        guardedCall(slot, "awake", [](platform::Component& c) { c.awake(); });
    }
    // Everything is tested again because awake may have disabled, deactivated or already started
    // running this component. A disabled component on an active object thus gets awake but not
    // onEnable.
    if (slot.running || !slot.component->enabled() || !owner.activeInHierarchy() || slot.destroyed) return;
    slot.running = true;
    guardedCall(slot, "onEnable", [](platform::Component& c) { c.onEnable(); });
    // Only queued here; the start itself waits for the next runStarts.
    if (!slot.started) startQueue_.push_back(&slot);
}

void Engine::stopRunning(ComponentSlot& slot) {
    if (!slot.running) return;
    // Cleared before the handler, so a nested stop returns at once and onDisable is not called
    // twice.
    slot.running = false;
    guardedCall(slot, "onDisable", [](platform::Component& c) { c.onDisable(); });
}

void Engine::activationChanged(SceneObject& object) {
    const bool active = object.activeInHierarchy();
    // Walks by index because handlers may attach components, which would upset iterators.
    for (std::size_t i = 0; i < object.slots().size(); ++i) {
        ComponentSlot& slot = *object.slots()[i];
        if (active) {
            becomeRunning(slot);
        } else if (slot.running) {
            // Deactivating an object stops its components' sequences but leaves their repeating
            // calls in place, while destroyNow ends both.
            scheduler_.stopAll(*slot.component);
            stopRunning(slot);
        }
    }
    // Copied because a handler may add, move or detach children during the loop.
    const std::vector<SceneObject*> children = object.children();
    for (SceneObject* c : children) {
        if (c->live()) activationChanged(*c);
    }
}

namespace {
// What the lookups by name and tag may return: alive and active, like the scene the player sees.
bool findable(const SceneObject& o) { return !o.lifeToken().expired() && o.activeInHierarchy(); }
} // namespace

platform::Object* Engine::find(std::string_view name) const {
    // Objects are kept in creation order, so of several with the same name the oldest active one
    // is returned. One marked by destroy is still found until the end of the frame.
    for (const auto& o : objects_) {
        if (o->name() == name && findable(*o)) return o.get();
    }
    return nullptr;
}

platform::Object* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->tag() == tag && findable(*o)) return o.get();
    }
    return nullptr;
}

std::vector<platform::Object*> Engine::roots() const {
    std::vector<platform::Object*> found;
    for (const auto& o : objects_) {
        // Inactive roots are included, unlike in the searches by name and tag, but dormant ones
        // are left out.
        if (!o->parent() && o->live() && !o->lifeToken().expired()) found.push_back(o.get());
    }
    return found;
}

std::vector<platform::Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<platform::Object*> found;
    for (const auto& o : objects_) {
        if (o->tag() == tag && findable(*o)) found.push_back(o.get());
    }
    return found;
}

platform::Object* Engine::createObject(std::string name, platform::Object* parent) {
    SceneObject* object = createDormant(std::move(name), static_cast<SceneObject*>(parent));
    wake(*object);
    return object;
}

SceneObject* Engine::copyTemplate(const platform::TemplateRef& original) {
    // Templates belong to the loaded scene's plan, so before the first load there is nothing to
    // copy and the call fails with a log entry.
    SceneObject* root = plan_ ? plan_->buildTemplate(original.name, *this) : nullptr;
    if (!root) log_.error("instantiate: no template \"" + original.name + "\" in scene \"" + activeName_ + "\"");
    return root;
}

platform::Object* Engine::instantiate(const platform::TemplateRef& original) {
    SceneObject* root = copyTemplate(original);
    if (!root) return nullptr;
    // Made active while still dormant, so wake finds it active and runs awake and onEnable.
    root->setActive(true);
    wake(*root);
    return root;
}

platform::Object* Engine::instantiate(const platform::TemplateRef& original, platform::Vec3 position,
                                      platform::Quat rotation) {
    SceneObject* root = copyTemplate(original);
    if (!root) return nullptr;
    // The pose is set before waking, so awake and onEnable already see the copy in its place.
    root->setWorldPose(position, rotation);
    root->setActive(true);
    wake(*root);
    return root;
}

void Engine::destroy(platform::Object& object, float delaySeconds) {
    auto& sceneObject = static_cast<SceneObject&>(object);
    if (delaySeconds > 0.0f) {
        // The deadline is in game time, so the time scale stretches the delay and a scale of 0
        // holds it. The reference lets destroyDue notice that the object has gone in the meantime.
        delayedDestroys_.push_back({platform::ObjectRef(&object), clock_.preciseTime() + delaySeconds});
        return;
    }
    sceneObject.markDestroyRequested();
    anyDestroyRequested_ = true;
}

void Engine::destroyDue() {
    const double now = clock_.preciseTime();
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        platform::Object* o = d.object.get();
        if (!o) return true;
        // The margin absorbs rounding: at time 2.0 a deadline of 2.000005 is due, one of 2.00002
        // waits.
        if (now + 1e-5 < d.at) return false;
        destroy(*o);
        return true;
    });
    while (anyDestroyRequested_) {
        // Cleared before the round, so a destroy requested by an onDisable or onDestroy handler
        // sets it again and gets a further round in the same frame.
        anyDestroyRequested_ = false;
        // Gathered first because handlers may create objects and so reallocate the object list.
        // References are used because destroying a parent also ends a child on the same list.
        std::vector<platform::ObjectRef> doomed;
        for (const auto& o : objects_) {
            if (o->destroyRequested() && !o->lifeToken().expired()) doomed.emplace_back(o.get());
        }
        for (const platform::ObjectRef& o : doomed) {
            if (platform::Object* alive = o.get()) destroyNow(static_cast<SceneObject&>(*alive));
        }
    }
    compact();
}

void Engine::compact() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    for (CallbackList& list : callbacks_) {
        // Slots belong to objects, so the lists and the start queue must drop their pointers
        // before the objects are erased below.
        std::erase_if(list.slots, [](const ComponentSlot* s) { return s->destroyed; });
    }
    std::erase_if(startQueue_, [](const ComponentSlot* s) { return s->destroyed; });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->lifeToken().expired(); });
}

namespace {
void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (SceneObject* c : root.children()) collectSubtree(*c, out);
}
} // namespace

void Engine::destroyNow(SceneObject& root) {
    anyDestroyed_ = true;
    if (root.screenElementsBelow() > 0) screenChanged();
    std::vector<SceneObject*> subtree;
    // The subtree is fixed before any handler runs, parents ahead of their children.
    collectSubtree(root, subtree);
    for (SceneObject* o : subtree) {
        for (auto& slot : o->slots()) {
            scheduler_.stopAll(*slot->component);
            scheduler_.cancelAll(*slot->component);
            // The whole subtree is disabled before the first onDestroy, so an onDestroy handler
            // finds no component of it still running.
            stopRunning(*slot);
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& slot : o->slots()) {
            // A component that never had awake, such as one on an object that was never active,
            // gets no onDestroy.
            if (slot->awoken && !slot->destroyed) {
                guardedCall(*slot, "onDestroy", [](platform::Component& c) { c.onDestroy(); });
            }
            slot->destroyed = true;
        }
    }
    root.detachFromParent();
    // Expiring makes lookups and references treat the objects as gone, though their memory stays
    // until compact.
    for (SceneObject* o : subtree) o->expire();
}

void Engine::unloadScene() {
    std::vector<platform::ObjectRef> roots;
    for (const auto& o : objects_) {
        // Roots are enough, since destroyNow takes each one's children along.
        if (!o->parent()) roots.emplace_back(o.get());
    }
    for (const platform::ObjectRef& r : roots) {
        if (platform::Object* alive = r.get()) destroyNow(static_cast<SceneObject&>(*alive));
    }
    compact();
    // Requests still waiting belong to the old scene and must not carry over into the next one.
    delayedDestroys_.clear();
    anyDestroyRequested_ = false;
    scheduler_.clear();
}

// --- components' requests ------------------------------------------------------------------

void Engine::setComponentEnabled(platform::Component& component, bool enabled) {
    if (component.enabled() == enabled) return;
    platform::ComponentAccess::setEnabledFlag(component, enabled);
    auto& owner = static_cast<SceneObject&>(component.object());
    ComponentSlot* slot = owner.slotOf(component);
    if (slot && slot->screenElement) screenChanged();
    // On an object that is not live the flag alone is changed; becomeRunning reads it when the
    // object is woken.
    if (!slot || !owner.live()) return;
    if (enabled) {
        becomeRunning(*slot);
    } else {
        // Unlike deactivating the object, this does not stop the component's sequences.
        stopRunning(*slot);
    }
}

void Engine::startSequence(platform::Component& owner, std::string name, platform::Sequence sequence) {
    if (!owner.running()) {
        log_.error("startSequence \"" + name + "\" on object \"" + owner.object().name() +
                   "\": the component is not running");
        return;
    }
    // A sequence started inside a frame goes on in the next one; one started between frames
    // (by the device layer or a test) goes on in the coming frame.
    const std::uint64_t nextFrame = clock_.frameCount() + (inFrame_ ? 1 : 0);
    scheduler_.start(owner, std::move(name), std::move(sequence), clock_.preciseTime(), nextFrame);
}

void Engine::stopSequence(platform::Component& owner, std::string_view name) { scheduler_.stop(owner, name); }

void Engine::stopAllSequences(platform::Component& owner) { scheduler_.stopAll(owner); }

void Engine::invokeRepeating(platform::Component& owner, std::string name, float delay, float interval,
                             std::function<void()> operation) {
    // Kept for the error message, as the name itself is moved into the scheduler.
    const std::string label = name;
    if (!scheduler_.invokeRepeating(owner, std::move(name), clock_.preciseTime(), delay, interval,
                                    std::move(operation))) {
        log_.error("invokeRepeating \"" + label + "\" on object \"" + owner.object().name() +
                   "\": the interval must be more than 0");
    }
}

void Engine::cancelInvoke(platform::Component& owner, std::string_view name) { scheduler_.cancel(owner, name); }

bool Engine::isInvoking(const platform::Component& owner, std::string_view name) const {
    return scheduler_.isInvoking(owner, name);
}

// --- scenes --------------------------------------------------------------------------------

bool Engine::load(std::string_view name) {
    const auto& names = sceneSource_.sceneNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        log_.error("load scene \"" + std::string(name) + "\": the build has no such scene");
        return false;
    }
    // Only noted here, as the caller may be a component of the scene that will be unloaded. A
    // later request in the same frame replaces this one.
    requestedScene_ = std::string(name);
    return true;
}

bool Engine::load(int index) {
    const auto& names = sceneSource_.sceneNames();
    if (index < 0 || index >= static_cast<int>(names.size())) {
        log_.error("load scene " + std::to_string(index) + ": the build has scenes 0 to " +
                   std::to_string(static_cast<int>(names.size()) - 1));
        return false;
    }
    requestedScene_ = names[static_cast<std::size_t>(index)];
    return true;
}

void Engine::switchSceneIfRequested() {
    if (requestedScene_.empty()) return;
    const std::string name = std::move(requestedScene_);
    // Emptied before loading, so a load requested by the new scene's awake or onEnable stays noted
    // for the end of the next frame. A moved-from string is not guaranteed to be empty.
    requestedScene_.clear();
    loadSceneNow(name);
}

SceneLoad Engine::loadSceneNow(std::string_view name) {
    const auto& names = sceneSource_.sceneNames();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        const std::string error = "load scene \"" + std::string(name) + "\": the build has no such scene";
        log_.error(error);
        return SceneLoad::failedWith(error);
    }
    std::string error;
    // Prepared before anything is taken down, so a scene that fails to load leaves the current one
    // running.
    std::unique_ptr<ScenePlan> plan = sceneSource_.prepare(name, error);
    if (!plan) {
        log_.error("load scene \"" + std::string(name) + "\" failed: " + error);
        return SceneLoad::failedWith(error);
    }
    // On the first load no scene is active, so there is nothing to leave.
    if (sceneHooks_.leaving && !activeName_.empty()) sceneHooks_.leaving();
    // Must come before physics starts over, because the old components still sign off from the
    // physics world in onDisable.
    unloadScene();
    if (physics_) physics_->startOver();
    if (sceneHooks_.starting) sceneHooks_.starting(std::string(name));
    plan_ = std::move(plan);
    activeName_ = std::string(name);
    activeIndex_ = static_cast<int>(it - names.begin());
    // Marked before the build, so the time since the level loaded reads 0 in the new components'
    // awake.
    clock_.markLevelLoaded();
    plan_->build(*this);
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_) {
        if (!o->parent()) roots.push_back(o.get());
    }
    // All roots go live before any awake runs, so a handler can attach a component to an object
    // later in the list and have it run at once.
    for (SceneObject* r : roots) markLive(*r);
    screenChanged();
    for (SceneObject* r : roots) {
        // The pointers stay usable because erasing waits for compact; an object that has expired
        // in the meantime is skipped. Starts are only queued here and run in the next frame.
        if (!r->lifeToken().expired()) activationChanged(*r);
    }
    return SceneLoad::loaded();
}

} // namespace engine::core
