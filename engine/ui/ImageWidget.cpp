// The image widget: a tinted texture, kept for the renderer.
#include "engine/ui/ImageWidget.h"

namespace engine::ui {

void ImageWidget::describe(platform::FieldList<ImageWidget>& f) {
    f.field("color", &ImageWidget::color_).field("texture", &ImageWidget::texture_).field("rounded", &ImageWidget::rounded_);
    describeRect(f);
}

} // namespace engine::ui
