// The push-button widget: a labelled rect whose press calls the operations bound in scene data.
#include "engine/ui/ButtonWidget.h"

#include "engine/core/Engine.h"
#include "engine/ui/Calls.h"
#include "engine/ui/PlayerActions.h"

namespace engine::ui {

// Binds the button's scene fields and turns a press into its onClick calls, run through runCalls.
// A press is refused with false while the button is not running or not interactable.
void ButtonWidget::describe(platform::FieldList<ButtonWidget>& f) {
    f.field("label", &ButtonWidget::label_)
        .field("color", &ButtonWidget::color_)
        .field("textColor", &ButtonWidget::textColor_)
        .field("fontSize", &ButtonWidget::fontSize_)
        .field("interactable", &ButtonWidget::interactable_)
        .field("onClick", &ButtonWidget::onClick_);
    describeRect(f);
}

bool ButtonWidget::press() {
    if (!running() || !interactable_) return false;
    // Lives until press returns, so the onClick calls run inside it; the flag is true when the
    // press arrives outside a frame.
    const PlayerActions::Scope action(PlayerActions::of(world()), !dynamic_cast<const core::Engine&>(world()).inFrame(),
                                      ActionKind::Press, object());
    runCalls(*this, "Button \"onClick\"", onClick_);
    return true;
}

} // namespace engine::ui
