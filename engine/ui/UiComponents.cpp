// The widget component types that scenes may name.
#include "engine/ui/UiComponents.h"

#include "engine/ui/ButtonWidget.h"
#include "engine/ui/DirectionButton.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/ToggleWidget.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine::ui {

// Ties the type names used in scene data to the classes that implement them, and gives some
// platform interfaces a name as well.
void registerUiComponents(platform::ComponentRegistry& registry) {
    registry.add<TextWidget>("Text");
    // The interface shares its widget's scene name, so a message about a platform::Text reference
    // can say "Text".
    registry.nameInterface<platform::Text>("Text");
    registry.add<ImageWidget>("Image");
    registry.nameInterface<platform::Image>("Image");
    registry.add<PanelWidget>("Panel");
    registry.add<ButtonWidget>("Button");
    registry.nameInterface<platform::Button>("Button");
    registry.add<ToggleWidget>("Toggle");
    registry.nameInterface<platform::Toggle>("Toggle");
    // Not a widget and without a rect, but registered so that a Toggle's "group" field has
    // something to refer to.
    registry.add<ToggleGroup>("ToggleGroup");
    registry.add<DirectionButton>("DirectionButton");
    registry.add<VirtualJoystick>("VirtualJoystick");
}

} // namespace engine::ui
