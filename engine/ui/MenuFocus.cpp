// The focus that arrow keys and a pad's d-pad move between the buttons and toggles on the screen.
#include "engine/ui/MenuFocus.h"

#include "engine/ui/PanelWidget.h"
#include "platform/Ui.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

bool usable(platform::Component* component) {
    if (auto* button = dynamic_cast<platform::Button*>(component)) return button->interactable();
    if (auto* toggle = dynamic_cast<platform::Toggle*>(component)) return toggle->interactable();
    return false;
}

bool contains(const platform::ScreenRect& r, float x, float y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

float centreX(const platform::ScreenRect& r) { return r.x + r.width * 0.5f; }
float centreY(const platform::ScreenRect& r) { return r.y + r.height * 0.5f; }

} // namespace

void MenuFocus::setScreen(const std::vector<PlacedWidget>& placed) {
    targets_.clear();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!usable(placed[i].component)) continue;
        const float x = centreX(placed[i].rect);
        const float y = centreY(placed[i].rect);
        bool covered = false;
        // Panels draw before their own widgets, so any visible one drawn later lies over this one.
        for (std::size_t j = i + 1; j < placed.size() && !covered; ++j) {
            const auto* panel = dynamic_cast<const PanelWidget*>(placed[j].component);
            covered = panel && panel->color().a > 0.0f && contains(placed[j].rect, x, y);
        }
        if (!covered) targets_.push_back({platform::Ref<platform::Component>(placed[i].component), placed[i].rect});
    }
    if (!current() && !targets_.empty()) focused_ = targets_.front().widget;
}

const MenuFocus::Target* MenuFocus::current() const {
    const platform::Component* focused = focused_.get();
    if (!focused) return nullptr;
    for (const Target& target : targets_) {
        if (target.widget.get() == focused) return &target;
    }
    return nullptr;
}

namespace {

// How far apart two spans lie on a line; 0 when they overlap.
float gap(float from0, float from1, float to0, float to1) {
    if (to1 < from0) return from0 - to1;
    if (to0 > from1) return to0 - from1;
    return 0.0f;
}

} // namespace

void MenuFocus::move(int x, int y) {
    const Target* from = current();
    if (!from || (x == 0 && y == 0)) return;
    const platform::ScreenRect& a = from->rect;
    // Screen y runs down; the direction is given with y up.
    const float dirX = static_cast<float>(x);
    const float dirY = static_cast<float>(-y);
    const float norm = std::hypot(dirX, dirY);
    // First what lies straight that way (its span overlaps ours across the move), then anything
    // on that side: the neighbour in a row wins over the row below.
    for (int pass = 0; pass < 2; ++pass) {
        const Target* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (const Target& target : targets_) {
            if (&target == from) continue;
            const platform::ScreenRect& b = target.rect;
            const float dx = centreX(b) - centreX(a);
            const float dy = centreY(b) - centreY(a);
            const float ahead = (dx * dirX + dy * dirY) / norm;
            const float aside = std::abs(dx * dirY - dy * dirX) / norm;
            if (ahead <= 1.0f) continue;
            const float across = x == 0 ? gap(a.x, a.x + a.width, b.x, b.x + b.width)
                                        : (y == 0 ? gap(a.y, a.y + a.height, b.y, b.y + b.height) : aside);
            if (pass == 0 && across > 0.0f) continue;
            // Straight ahead, the nearest row or column wins, however far along it the target
            // sits, so that a button straight below two others does not skip their row; the
            // offset aside only chooses within it.
            const float lead = x == 0 ? gap(a.y, a.y + a.height, b.y, b.y + b.height) : gap(a.x, a.x + a.width, b.x, b.x + b.width);
            const float score = pass == 0 ? lead + 0.1f * aside : ahead + 2.0f * aside;
            if (score < bestScore) {
                bestScore = score;
                best = &target;
            }
        }
        if (best) {
            focused_ = best->widget;
            return;
        }
    }
}

bool MenuFocus::press() {
    platform::Component* focused = current() ? focused_.get() : nullptr;
    if (auto* button = dynamic_cast<platform::Button*>(focused)) return button->press();
    if (auto* toggle = dynamic_cast<platform::Toggle*>(focused)) return toggle->press();
    return false;
}

void MenuFocus::hover(float x, float y) {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (contains(it->rect, x, y)) {
            focused_ = it->widget;
            return;
        }
    }
}

platform::Component* MenuFocus::focused() const { return current() ? focused_.get() : nullptr; }

} // namespace engine::ui
