// The panel widget: a rect with a background colour that holds other widgets.
#pragma once

#include "engine/ui/Widget.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace engine::ui {

/// Registered as "Panel". Fields: color (clear: nothing drawn) and the rect fields; operations
/// "Show" and "Hide". A panel with a visible colour takes the pointers that land on it, so that
/// the widgets under it cannot be pressed through it. A panel is
/// shown and hidden with its object, like every panel of the game; its rect is the parent rect
/// of the widgets below it.
class PanelWidget final : public platform::Component, public Widget {
public:
    static void describe(platform::FieldList<PanelWidget>& f);

    void awake() override { readRect(*this, "Panel"); }

    /// Shows or hides the panel's object, for buttons that open and close panels.
    void show() { object().setActive(true); }
    void hide() { object().setActive(false); }

    platform::Color color() const { return color_; }
    void setColor(platform::Color color) { color_ = color; }

private:
    platform::Color color_{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine::ui
