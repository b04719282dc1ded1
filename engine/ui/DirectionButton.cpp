// An on-screen direction button: press and release call named operations of a component above it.
#include "engine/ui/DirectionButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/PlayerActions.h"

#include <array>

namespace engine::ui {

namespace {

// Turns holding an on-screen button into one press and one release operation on another component.
// Waking resolves the direction name and the receiver; after that hold and letGo keep a set of
// holders, and only its change from empty to non-empty or back invokes an operation. Hiding the
// button empties the set the same way. The calls go through the engine's registry by name, so the
// world must be a core::Engine.
struct NamedDirection {
    const char* name;
    int x;
    int y;
};
constexpr std::array<NamedDirection, 8> directions{{{"right", 1, 0},
                                                    {"left", -1, 0},
                                                    {"up", 0, 1},
                                                    {"down", 0, -1},
                                                    {"rightUp", 1, 1},
                                                    {"rightDown", 1, -1},
                                                    {"leftUp", -1, 1},
                                                    {"leftDown", -1, -1}}};

// The first component of `object` whose registered type offers `operation`.
platform::Component* offering(const platform::Object& object, const platform::ComponentRegistry& registry,
                              const std::string& operation) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        platform::Component* c = object.component(i);
        const platform::ComponentType* type = registry.typeOf(*c);
        if (type && type->operation(operation)) return c;
    }
    return nullptr;
}

} // namespace

void DirectionButton::describe(platform::FieldList<DirectionButton>& f) {
    f.field("press", &DirectionButton::press_)
        .field("release", &DirectionButton::release_)
        .field("direction", &DirectionButton::direction_)
        .field("target", &DirectionButton::target_)
        .field("label", &DirectionButton::label_)
        .field("color", &DirectionButton::color_);
    describeRect(f);
}

void DirectionButton::awake() {
    readRect(*this, "DirectionButton");
    readDirection();
    findTarget();
}

void DirectionButton::readDirection() {
    for (const NamedDirection& d : directions) {
        // The match is exact, case included: "rightUp" gives (1, 1), while "RightUp" falls through
        // to the error and becomes right.
        if (direction_ == d.name) {
            directionX_ = d.x;
            directionY_ = d.y;
            return;
        }
    }
    world().log().error("DirectionButton on \"" + object().name() + "\": field \"direction\": expected one of right, "
                        "left, up, down, rightUp, rightDown, leftUp, leftDown, got \"" + direction_ + "\"; using right");
    directionX_ = 1;
    directionY_ = 0;
}

void DirectionButton::findTarget() {
    const auto& registry = dynamic_cast<const core::Engine&>(world()).registry();
    const std::string who = "DirectionButton on \"" + object().name() + "\": ";
    if (platform::Object* target = target_.get()) {
        receiver_ = offering(*target, registry, press_);
    } else {
        // The walk starts at the button's own object and stops at the first one offering press_;
        // release_ plays no part in the choice.
        for (const platform::Object* o = &object(); o && !receiver_; o = o->parent()) receiver_ = offering(*o, registry, press_);
    }
    // call() tests this reference, not the raw receiver_ pointer, before it invokes anything.
    receiverObject_ = receiver_ ? &receiver_->object() : nullptr;
    if (!receiver_) {
        world().log().error(who + "no component " + (target_ ? "of the target" : "above it") + " has the operation \"" +
                            press_ + "\"; the button does nothing");
        return;
    }
    // Not null here, since offering() returns only components whose type is registered.
    const platform::ComponentType* type = registry.typeOf(*receiver_);
    if (!release_.empty() && !type->operation(release_)) {
        world().log().error(who + type->name + " has no operation \"" + release_ + "\"; the button releases nothing");
        // An empty name makes call() return early, so the error is logged once here and not at
        // each release.
        release_.clear();
    }
}

bool DirectionButton::inFrame() { return dynamic_cast<const core::Engine&>(world()).inFrame(); }

void DirectionButton::call(const std::string& operation) {
    if (!receiverObject_ || operation.empty()) return;
    dynamic_cast<const core::Engine&>(world()).registry().invoke(*receiver_, operation);
}

void DirectionButton::hold(std::int64_t holder) {
    const bool first = holders_.empty();
    // The insert comes before the test of first, so a second holder is recorded even though it
    // presses nothing. With pointer 3 down and then the keyboard (-1), press_ runs once; when 3
    // lets go, -1 still holds, and release_ waits for it.
    if (!holders_.insert(holder).second || !first) return;
    const PlayerActions::Scope action(PlayerActions::of(world()), !inFrame(), ActionKind::Hold, object());
    call(press_);
}

void DirectionButton::letGo(std::int64_t holder) {
    // Erasing nothing means this holder was not holding, as when a finger lifts after onDisable
    // has emptied the set; release_ must not run again then.
    if (holders_.erase(holder) == 0 || !holders_.empty()) return;
    const PlayerActions::Scope action(PlayerActions::of(world()), !inFrame(), ActionKind::Release, object());
    call(release_);
}

void DirectionButton::onDisable() {
    if (holders_.empty()) return;
    // Cleared before the call, so held() is already false while the release operation runs.
    holders_.clear();
    call(release_);
}

} // namespace engine::ui
