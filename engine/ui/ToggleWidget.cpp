// The toggle widget: an on/off box with a label whose changes call the operations bound in scene data.
#include "engine/ui/ToggleWidget.h"

#include "engine/core/Engine.h"
#include "engine/ui/Calls.h"
#include "engine/ui/PlayerActions.h"

namespace engine::ui {

void ToggleWidget::describe(platform::FieldList<ToggleWidget>& f) {
    f.field("label", &ToggleWidget::label_)
        .field("color", &ToggleWidget::color_)
        .field("textColor", &ToggleWidget::textColor_)
        .field("fontSize", &ToggleWidget::fontSize_)
        .field("isOn", &ToggleWidget::isOn_)
        .field("interactable", &ToggleWidget::interactable_)
        .field("group", &ToggleWidget::group_)
        .field("onValueChanged", &ToggleWidget::onValueChanged_)
        .field("onTurnedOn", &ToggleWidget::onTurnedOn_);
    describeRect(f);
}

void ToggleWidget::awake() {
    readRect(*this, "Toggle");
    if (ToggleGroup* group = group_.get()) group->join(*this);
}

void ToggleWidget::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // The others go off before this one reports, so that the last call is the new choice.
    if (on && group_) group_->turnOffAllBut(*this, true);
    runCalls(*this, "Toggle \"onValueChanged\"", onValueChanged_);
    if (on) runCalls(*this, "Toggle \"onTurnedOn\"", onTurnedOn_);
}

void ToggleWidget::setIsOnWithoutNotify(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    if (on && group_) group_->turnOffAllBut(*this, false);
}

bool ToggleWidget::press() {
    if (!running() || !interactable_) return false;
    const PlayerActions::Scope action(PlayerActions::of(world()), !dynamic_cast<const core::Engine&>(world()).inFrame(),
                                      ActionKind::Press, object());
    if (isOn_ && group_ && !group_->allowSwitchOff()) return true;
    setIsOn(!isOn_);
    return true;
}

} // namespace engine::ui
