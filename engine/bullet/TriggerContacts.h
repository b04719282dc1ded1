// The trigger contacts of the physics world: which pairs touch, and their enter and exit calls.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace platform {
class Object;
}

namespace engine::bullet {

class ColliderComponent;

/// Two colliders of different objects found touching after a step, at least one of them a
/// trigger and at least one on an object with a running rigid body.
struct TouchingPair {
    ColliderComponent* first;
    ColliderComponent* second;
};

/// The contacts that began and have not ended. They are keyed by the colliders' creation ids, and
/// every report goes out in key order (exits before enters), so runs repeat exactly. A report
/// goes to the components of both objects: on enter to the running ones, on exit to the running
/// ones and, when the contact ends because one side left the world, to every enabled component of
/// the side that left. Callbacks may remove colliders at any point: the contacts that ends are
/// reported at once, a contact is never reported twice, and a side that was not told of the
/// enter is not told of the exit.
class TriggerContacts {
public:
    /// Reports the contacts that ended since the last step, then those that began.
    void update(const std::vector<TouchingPair>& touching);
    /// Ends every contact of `collider` now: it is leaving the world.
    void endAll(const ColliderComponent& collider);
    /// Ends the contacts of `object`'s colliders that have no rigid body on either side any more.
    void endUnbodied(const platform::Object& object);
    /// Contacts now known, for tests.
    std::size_t count() const { return contacts_.size(); }

private:
    struct Key {
        std::uint64_t low;
        std::uint64_t high;
        auto operator<=>(const Key&) const = default;
    };
    struct Contact {
        ColliderComponent* low;
        ColliderComponent* high;
        bool lowTold = false;
        bool highTold = false;
    };

    static Key keyOf(const ColliderComponent& a, const ColliderComponent& b);
    void end(const Key& key, const platform::Object* leaving);
    void announce(const Key& key);
    void tellEnter(const Key& key, bool lowSide);

    std::map<Key, Contact> contacts_;
};

} // namespace engine::bullet
