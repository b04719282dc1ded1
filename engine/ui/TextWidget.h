// The text widget: a line of text and its colour, kept for the renderer.
#pragma once

#include "engine/ui/Widget.h"
#include "platform/Fields.h"
#include "platform/Ui.h"

#include <string>

namespace engine::ui {

/// How a text lines up in its rect, across; it is always centred from top to bottom.
enum class TextAlign { Left, Center, Right };

/// Registered as "Text". Fields: text (""), color (white), fontSize (28 reference pixels), align
/// ("left", "center" or "right"; "left") and the rect fields.
class TextWidget final : public platform::Text, public Widget {
public:
    static void describe(platform::FieldList<TextWidget>& f);

    /// Reads the rect and the alignment; an unknown alignment is reported once and left is used.
    void awake() override;

    const std::string& text() const override { return text_; }
    void setText(std::string text) override { text_ = std::move(text); }
    platform::Color color() const override { return color_; }
    void setColor(platform::Color color) override { color_ = color; }
    /// Height of a line in reference pixels.
    float fontSize() const { return fontSize_; }
    TextAlign align() const { return align_; }

private:
    std::string text_;
    platform::Color color_;
    float fontSize_ = 28.0f;
    std::string alignName_ = "left";
    TextAlign align_ = TextAlign::Left;
};

} // namespace engine::ui
