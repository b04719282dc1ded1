// The text widget: a line of text and its colour, kept for the renderer.
#include "engine/ui/TextWidget.h"

namespace engine::ui {

void TextWidget::describe(platform::FieldList<TextWidget>& f) {
    f.field("text", &TextWidget::text_).field("color", &TextWidget::color_);
}

} // namespace engine::ui
