// The text widget: a line of text and its colour, kept for the renderer.
#include "engine/ui/TextWidget.h"

#include "platform/World.h"

namespace engine::ui {

// Binds the scene's text fields to members and turns the alignment name into a TextAlign. awake()
// does that conversion once from alignName_, so the fields must be filled before it runs.
void TextWidget::describe(platform::FieldList<TextWidget>& f) {
    f.field("text", &TextWidget::text_)
        .field("color", &TextWidget::color_)
        .field("fontSize", &TextWidget::fontSize_)
        .field("align", &TextWidget::alignName_);
    describeRect(f);
}

void TextWidget::awake() {
    readRect(*this, "Text");
    if (alignName_ == "left") {
        align_ = TextAlign::Left;
    } else if (alignName_ == "center") {
        align_ = TextAlign::Center;
    } else if (alignName_ == "right") {
        align_ = TextAlign::Right;
    } else {
        // Names match exactly, so "Left" also ends up here; the widget stays usable with left
        // alignment.
        world().log().error("Text on \"" + object().name() + "\": field \"align\": expected one of left, center, right, got \"" +
                            alignName_ + "\"; using left");
        align_ = TextAlign::Left;
    }
}

} // namespace engine::ui
