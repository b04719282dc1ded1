// The push-button widget: a labelled rect whose press calls the operations bound in scene data.
#pragma once

#include "engine/ui/Widget.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Ui.h"

#include <string>
#include <vector>

namespace engine::ui {

/// Registered as "Button". Fields: label (""), color (the face, a dark blue), textColor (white),
/// fontSize (28 reference pixels), interactable (true), onClick (calls) and the rect fields.
class ButtonWidget final : public platform::Button, public Widget {
public:
    static void describe(platform::FieldList<ButtonWidget>& f);

    void awake() override { readRect(*this, "Button"); }

    bool interactable() const override { return interactable_; }
    void setInteractable(bool interactable) override { interactable_ = interactable; }
    bool press() override;

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    platform::Color color() const { return color_; }
    platform::Color textColor() const { return textColor_; }
    float fontSize() const { return fontSize_; }

private:
    std::string label_;
    platform::Color color_{0.16f, 0.22f, 0.34f, 0.92f};
    platform::Color textColor_;
    float fontSize_ = 28.0f;
    bool interactable_ = true;
    std::vector<platform::Call> onClick_;
};

} // namespace engine::ui
