// An on-screen direction button: press and release call named operations of a component above it.
#pragma once

#include "engine/ui/Widget.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

#include <cstdint>
#include <set>
#include <string>

namespace engine::ui {

/// Registered as "DirectionButton". Fields: press and release (operation names; release may be
/// empty), direction (which keyboard direction holds it: "right", "left", "up", "down",
/// "rightUp", "rightDown", "leftUp" or "leftDown"), target (the object whose component has the
/// operations; when not set, the nearest ancestor that has one), label (""), color (a light
/// grey) and the rect fields. The operations are looked up by name in the component registry
/// when the object wakes; one that no component offers is reported once and the button does
/// nothing. Pointers, keys and pads hold it; the first holder presses, the last one to let go
/// releases, and hiding the button lets go of it.
class DirectionButton final : public platform::Component, public Widget {
public:
    /// Who holds a button: a pointer's id, or one of these for the keyboard and a game pad.
    static constexpr std::int64_t keyboardHolder = -1;

    static void describe(platform::FieldList<DirectionButton>& f);

    void awake() override;
    void onDisable() override;

    /// `holder` starts holding the button; the press operation runs when it is the first.
    void hold(std::int64_t holder);
    /// `holder` lets go; the release operation runs when no holder is left.
    void letGo(std::int64_t holder);
    bool held() const { return !holders_.empty(); }
    bool heldBy(std::int64_t holder) const { return holders_.contains(holder); }

    /// The keyboard direction of the button, x right and y up, each -1, 0 or 1.
    int directionX() const { return directionX_; }
    int directionY() const { return directionY_; }
    const std::string& label() const { return label_; }
    platform::Color color() const { return color_; }

private:
    void readDirection();
    void findTarget();
    void call(const std::string& operation);
    bool inFrame();

    std::string press_;
    std::string release_;
    std::string direction_ = "right";
    platform::ObjectRef target_;
    std::string label_;
    platform::Color color_{0.85f, 0.88f, 0.95f, 0.55f};
    int directionX_ = 1;
    int directionY_ = 0;
    platform::Component* receiver_ = nullptr;
    platform::ObjectRef receiverObject_;
    std::set<std::int64_t> holders_;
};

} // namespace engine::ui
