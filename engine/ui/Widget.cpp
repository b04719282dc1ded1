// What every widget component shares: its rect on the screen, as scene data.
#include "engine/ui/Widget.h"

#include "platform/World.h"

#include <string>

namespace engine::ui {

void Widget::readRect(const platform::Component& self, std::string_view typeName) {
    std::string error;
    if (auto rect = readWidgetRect(anchor_, position_, size_, error)) {
        rect_ = *rect;
        return;
    }
    self.world().log().error(std::string(typeName) + " on \"" + self.object().name() + "\": " + error +
                             "; using the default rect");
}

} // namespace engine::ui
