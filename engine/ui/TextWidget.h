// The text widget: a line of text and its colour, kept for the renderer.
#pragma once

#include "platform/Fields.h"
#include "platform/Ui.h"

#include <string>

namespace engine::ui {

/// Registered as "Text". Fields: text (""), color (white).
class TextWidget final : public platform::Text {
public:
    static void describe(platform::FieldList<TextWidget>& f);

    const std::string& text() const override { return text_; }
    void setText(std::string text) override { text_ = std::move(text); }
    platform::Color color() const override { return color_; }
    void setColor(platform::Color color) override { color_ = color; }

private:
    std::string text_;
    platform::Color color_;
};

} // namespace engine::ui
