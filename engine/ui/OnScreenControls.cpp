// Routes pointers, keys and pads to the on-screen controls as they were last drawn.
#include "engine/ui/OnScreenControls.h"

#include "engine/ui/PanelWidget.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Holds the controls from the last setScreen() in drawing order and turns input into calls on
// them. pointerDown() searches that list and copies a hit DirectionButton or VirtualJoystick into
// captured_; pointerMove() and pointerUp() work from the copy, so a new setScreen() during a drag
// does not lose the hold. setHeld() is a second source of holds, under
// DirectionButton::keyboardHolder, and keeps its buttons in keyHeld_ to release them later. axis()
// reads the joysticks whichever source moved them.
bool contains(const platform::ScreenRect& r, float x, float y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

bool running(const platform::Component* c) { return c && c->running(); }

bool same(const std::vector<platform::Ref<DirectionButton>>& list, const DirectionButton* button) {
    return std::any_of(list.begin(), list.end(), [button](const auto& b) { return b.get() == button; });
}

} // namespace

void OnScreenControls::setScreen(const std::vector<PlacedWidget>& placed) {
    controls_.clear();
    for (const PlacedWidget& p : placed) {
        auto* button = dynamic_cast<DirectionButton*>(p.component);
        auto* joystick = dynamic_cast<VirtualJoystick*>(p.component);
        auto* pushButton = dynamic_cast<platform::Button*>(p.component);
        auto* toggle = dynamic_cast<platform::Toggle*>(p.component);
        const auto* panel = dynamic_cast<PanelWidget*>(p.component);
        // The alpha is read here, not at press time, so a panel that fades in starts to block at
        // the next setScreen().
        const bool blocks = panel && panel->color().a > 0.0f;
        if (button || joystick || pushButton || toggle || blocks) {
            controls_.push_back({button, joystick, p.rect, pushButton, toggle, blocks});
        }
    }
}

bool OnScreenControls::pointerDown(std::int64_t pointer, float x, float y) {
    // A second down without an up must release the old control first; overwriting its captured_
    // entry would leave it held.
    pointerUp(pointer);
    // Later entries draw over earlier ones, so the search runs from the back; a panel's children
    // come before the panel itself.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if (!contains(it->rect, x, y)) continue;
        if (it->blocks) return false;
        // The result is returned as it is: a Toggle that refuses the press still ends the search,
        // and nothing beneath it is tried.
        if (platform::Button* pushButton = it->pushButton.get(); running(pushButton)) return pushButton->press();
        if (platform::Toggle* toggle = it->toggle.get(); running(toggle)) return toggle->press();
        if (DirectionButton* button = it->button.get(); running(button)) {
            captured_[pointer] = *it;
            button->hold(pointer);
            return true;
        }
        // A joystick that another pointer holds is passed over, and the search goes on to what
        // lies under it.
        if (VirtualJoystick* joystick = it->joystick.get(); running(joystick) && !joystick->holder()) {
            captured_[pointer] = *it;
            joystick->setHolder(pointer);
            const platform::Vec3 v = joystickValueAt(it->rect, x, y);
            joystick->setValue(v.x, v.y);
            return true;
        }
    }
    return false;
}

void OnScreenControls::pointerMove(std::int64_t pointer, float x, float y) {
    const auto it = captured_.find(pointer);
    if (it == captured_.end()) return;
    VirtualJoystick* joystick = it->second.joystick.get();
    // Hiding a joystick clears its holder, so a pointer captured before that no longer moves it
    // once it is shown again.
    if (!running(joystick) || joystick->holder() != pointer) return;
    const platform::Vec3 v = joystickValueAt(it->second.rect, x, y);
    joystick->setValue(v.x, v.y);
}

void OnScreenControls::pointerUp(std::int64_t pointer) {
    const auto it = captured_.find(pointer);
    if (it == captured_.end()) return;
    // Copied because erase() destroys the entry that `it` refers to.
    const Control control = it->second;
    captured_.erase(it);
    if (DirectionButton* button = control.button.get()) button->letGo(pointer);
    if (VirtualJoystick* joystick = control.joystick.get(); joystick && joystick->holder() == pointer) {
        joystick->setHolder(std::nullopt);
        joystick->setValue(0.0f, 0.0f);
    }
}

std::vector<platform::Ref<DirectionButton>> OnScreenControls::buttonsFor(int x, int y) const {
    std::vector<platform::Ref<DirectionButton>> exact, parts;
    if (x == 0 && y == 0) return exact;
    for (const Control& c : controls_) {
        DirectionButton* b = c.button.get();
        if (!running(b) || same(exact, b) || same(parts, b)) continue;
        const int bx = b->directionX(), by = b->directionY();
        if (bx == x && by == y) exact.push_back(b);
        // For (1, 1), the buttons (1, 0) and (0, 1) are parts, while a (1, 1) button goes into
        // `exact` and makes the parts unused.
        const bool part = (by == 0 && bx != 0 && bx == x) || (bx == 0 && by != 0 && by == y);
        if (part) parts.push_back(b);
    }
    return exact.empty() ? parts : exact;
}

void OnScreenControls::setHeld(int x, int y, platform::Vec3 stick) {
    const auto wanted = buttonsFor(x, y);
    // Buttons in both the old and the new list are left alone, so a direction kept down is not
    // pressed again on each call. Going from right to right-up without a diagonal button keeps
    // right held and adds up.
    for (const auto& held : keyHeld_) {
        if (DirectionButton* b = held.get(); b && !same(wanted, b)) b->letGo(DirectionButton::keyboardHolder);
    }
    for (const auto& want : wanted) {
        if (DirectionButton* b = want.get(); !same(keyHeld_, b)) b->hold(DirectionButton::keyboardHolder);
    }
    keyHeld_ = wanted;
    // The length counts, not each axis: (0.15, 0.15) is about 0.21 long and passes the dead zone
    // of 0.2.
    const bool stickMoved = std::hypot(stick.x, stick.y) > stickDeadZone;
    for (const Control& c : controls_) {
        VirtualJoystick* joystick = c.joystick.get();
        if (!running(joystick) || joystick->holder()) continue;
        if (stickMoved) {
            joystick->setValue(stick.x, stick.y);
        } else {
            // Also centres the joystick when no direction is held; setValue() shortens a diagonal
            // (1, 1) to about (0.71, 0.71).
            joystick->setValue(static_cast<float>(x), static_cast<float>(y));
        }
    }
}

std::optional<float> OnScreenControls::axis(std::string_view axis) const {
    std::optional<float> value;
    for (const Control& c : controls_) {
        const VirtualJoystick* joystick = c.joystick.get();
        if (!running(joystick)) continue;
        const platform::Vec3 v = joystick->value();
        float own = 0.0f;
        if (joystick->horizontalAxis() == axis) {
            own = v.x;
        } else if (joystick->verticalAxis() == axis) {
            own = v.y;
        } else {
            continue;
        }
        // Compares sizes without sign, and on a tie the joystick drawn first wins. A centred
        // joystick still gives 0 rather than nothing.
        if (!value || std::abs(own) > std::abs(*value)) value = own;
    }
    return value;
}

} // namespace engine::ui
