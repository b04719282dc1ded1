// The toggle widget: an on/off box with a label whose changes call the operations bound in scene data.
#pragma once

#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Widget.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Ui.h"

#include <string>
#include <vector>

namespace engine::ui {

/// Registered as "Toggle". Fields: label (""), color (the face), textColor (white), fontSize
/// (28), isOn (false), interactable (true), group (none), onValueChanged and onTurnedOn (calls)
/// and the rect fields. The scene's isOn is the starting state and calls nothing.
class ToggleWidget final : public platform::Toggle, public Widget {
public:
    static void describe(platform::FieldList<ToggleWidget>& f);

    /// Reads the rect and joins the group.
    void awake() override;

    bool interactable() const override { return interactable_; }
    void setInteractable(bool interactable) override { interactable_ = interactable; }
    bool isOn() const override { return isOn_; }
    void setIsOn(bool on) override;
    void setIsOnWithoutNotify(bool on) override;
    bool press() override;

    const std::string& label() const { return label_; }
    platform::Color color() const { return color_; }
    platform::Color textColor() const { return textColor_; }
    float fontSize() const { return fontSize_; }

private:
    std::string label_;
    platform::Color color_{0.16f, 0.22f, 0.34f, 0.92f};
    platform::Color textColor_;
    float fontSize_ = 28.0f;
    bool isOn_ = false;
    bool interactable_ = true;
    platform::Ref<ToggleGroup> group_;
    std::vector<platform::Call> onValueChanged_;
    std::vector<platform::Call> onTurnedOn_;
};

} // namespace engine::ui
