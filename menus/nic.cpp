// A bare immediate-mode button that loads the scene with index 1.
#include "menus/nic.h"

#include "platform/World.h"

namespace menus {

namespace {
constexpr platform::ScreenRect buttonRect{20.0f, 40.0f, 300.0f, 30.0f};
constexpr int sceneToLoad = 1;
} // namespace

void nic::onGUI() {
    if (world().gui().button(buttonRect, "")) world().scenes().load(sceneToLoad);
}

} // namespace menus
