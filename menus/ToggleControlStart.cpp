// A control-type toggle of the settings: on when it stands for the stored control type.
#include "menus/ToggleControlStart.h"

#include "controller/StoreKeys.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <string>

namespace menus {

namespace {
constexpr std::int32_t typeWhenUnset = 4;
} // namespace

void ToggleControlStart::start() {
    const platform::Store& store = world().store();
    controlType = store.hasKey(controller::keys::controlType) ? store.getInt(controller::keys::controlType) : typeWhenUnset;
    if (platform::Toggle* toggle = object().getComponent<platform::Toggle>()) {
        toggle->setIsOnWithoutNotify(object().name() == std::to_string(controlType));
    }
}

} // namespace menus
