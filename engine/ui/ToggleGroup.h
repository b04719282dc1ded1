// A set of toggles of which at most one is on, like the radio buttons of a settings page.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ui.h"

#include <vector>

namespace engine::ui {

/// Registered as "ToggleGroup". Field: allowSwitchOff (false: pressing the toggle that is on
/// leaves it on). Toggles join it through their "group" field when they wake.
class ToggleGroup final : public platform::Component {
public:
    static void describe(platform::FieldList<ToggleGroup>& f) { f.field("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void join(platform::Toggle& toggle) { members_.emplace_back(&toggle); }
    /// Turns off every member but `on`, running their calls when `notify`.
    void turnOffAllBut(const platform::Toggle& on, bool notify);

private:
    bool allowSwitchOff_ = false;
    std::vector<platform::Ref<platform::Toggle>> members_;
};

} // namespace engine::ui
