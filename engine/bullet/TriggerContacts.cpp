// The trigger contacts of the physics world: which pairs touch, and their enter and exit calls.
#include "engine/bullet/TriggerContacts.h"

#include "engine/bullet/ColliderComponent.h"
#include "engine/core/GuardedCall.h"
#include "platform/World.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine::bullet {

namespace {

// Turns the touching pairs found after a physics step into enter and exit calls on the components
// of both objects. The step's update compares the new pairs with the remembered contacts, while
// endAll and endUnbodied end contacts outside that comparison. They share one map, whose flags
// record which side has been told of the enter. Handlers can change that map, so keys are gathered
// before the calls go out and looked up again for each report.
enum class Event { Enter, Exit };

// Calls one component's handler; a failing handler is logged like any engine callback and the
// other components still hear of the contact.
void call(platform::Component& component, Event event, platform::Collider& other) {
    core::guardedCall(component.world().log(), event == Event::Enter ? "onTriggerEnter" : "onTriggerExit",
                      component.object(), [&] {
                          if (event == Event::Enter) {
                              component.onTriggerEnter(other);
                          } else {
                              component.onTriggerExit(other);
                          }
                      });
}

// Components attached during the calls are told too; none go away before the frame ends.
template <class Continue>
void tellObject(platform::Object& object, Event event, platform::Collider& other, bool leaving, Continue&& more) {
    // The index and the count read anew each time let the component list grow during a handler.
    for (std::size_t i = 0; i < object.componentCount() && more(); ++i) {
        platform::Component& component = *object.component(i);
        // The side that leaves may already have stopped running, so being enabled is enough for it
        // to hear the exit.
        if (leaving ? component.enabled() : component.running()) call(component, event, other);
    }
}

} // namespace

TriggerContacts::Key TriggerContacts::keyOf(const ColliderComponent& a, const ColliderComponent& b) {
    // Sorting the two ids gives a pair one key whichever way round it is reported: ids 7 and 3
    // give {3, 7} both times.
    return {std::min(a.physicsId(), b.physicsId()), std::max(a.physicsId(), b.physicsId())};
}

void TriggerContacts::update(const std::vector<TouchingPair>& touching) {
    std::map<Key, Contact> now;
    for (const TouchingPair& pair : touching) {
        const bool firstLow = pair.first->physicsId() < pair.second->physicsId();
        // A pair listed twice keeps its first entry. The pointers are put in the same low and high
        // order as the key.
        now.try_emplace(keyOf(*pair.first, *pair.second), Contact{firstLow ? pair.first : pair.second,
                                                                  firstLow ? pair.second : pair.first});
    }
    std::vector<Key> ended;
    for (const auto& [key, contact] : contacts_) {
        if (!now.contains(key)) ended.push_back(key);
    }
    std::vector<Key> began;
    for (const auto& [key, contact] : now) {
        // A contact already known keeps its old entry and told flags; only a real insertion counts
        // as begun.
        if (contacts_.try_emplace(key, contact).second) began.push_back(key);
    }
    for (const Key& key : ended) end(key, nullptr);
    for (const Key& key : began) announce(key);
}

void TriggerContacts::announce(const Key& key) {
    tellEnter(key, true);
    tellEnter(key, false);
}

void TriggerContacts::tellEnter(const Key& key, bool lowSide) {
    auto it = contacts_.find(key);
    if (it == contacts_.end()) return;
    Contact& contact = it->second;
    bool& told = lowSide ? contact.lowTold : contact.highTold;
    if (told) return;
    // Set before the calls, so that a contact ended by one of these handlers still sends this side
    // its exit.
    told = true;
    ColliderComponent& self = lowSide ? *contact.low : *contact.high;
    ColliderComponent& other = lowSide ? *contact.high : *contact.low;
    // Once a handler ends the contact, the object's remaining components are not told of an enter
    // that is already over.
    tellObject(self.object(), Event::Enter, other, false, [&] { return contacts_.contains(key); });
}

void TriggerContacts::end(const Key& key, const platform::Object* leaving) {
    auto it = contacts_.find(key);
    if (it == contacts_.end()) return;
    const Contact contact = it->second;
    // Taken out of the map before any exit call, so a handler that ends the same contact again
    // finds nothing. The copy above keeps the colliders and flags.
    contacts_.erase(it);
    const auto always = [] { return true; };
    if (contact.lowTold) {
        platform::Object& side = contact.low->object();
        tellObject(side, Event::Exit, *contact.high, &side == leaving, always);
    }
    if (contact.highTold) {
        platform::Object& side = contact.high->object();
        tellObject(side, Event::Exit, *contact.low, &side == leaving, always);
    }
}

void TriggerContacts::endAll(const ColliderComponent& collider) {
    std::vector<Key> mine;
    for (const auto& [key, contact] : contacts_) {
        if (contact.low == &collider || contact.high == &collider) mine.push_back(key);
    }
    // Passing the collider's object as the leaving one lets its components hear the exit even when
    // they no longer run.
    for (const Key& key : mine) end(key, &collider.object());
}

void TriggerContacts::endUnbodied(const platform::Object& object) {
    std::vector<Key> lost;
    for (const auto& [key, contact] : contacts_) {
        const bool involved = &contact.low->object() == &object || &contact.high->object() == &object;
        // One body on either side is enough to keep the contact, so losing one of two bodies ends
        // nothing.
        if (involved && !contact.low->attachedRigidBody() && !contact.high->attachedRigidBody()) lost.push_back(key);
    }
    for (const Key& key : lost) end(key, &object);
}

} // namespace engine::bullet
