// The panel widget: a rect with a background colour that holds other widgets.
#include "engine/ui/PanelWidget.h"

namespace engine::ui {

void PanelWidget::describe(platform::FieldList<PanelWidget>& f) {
    f.field("color", &PanelWidget::color_)
        .operation("Show", &PanelWidget::show)
        .operation("Hide", &PanelWidget::hide);
    describeRect(f);
}

} // namespace engine::ui
