// The menus' component types, for the scene files.
#pragma once

#include "platform/Fields.h"

namespace menus {

/// Registers the level-menu components ("LevelsMenuUpdateDesc", "LevelButtons",
/// "CompletedButton", "CompletedTextButton") and the small widgets ("ShopBallEnableDisable",
/// "ToggleControlStart", "GDPR", "ResumeBoxHide", "DisableOnAndroid", "DisableOnIOS", "nic",
/// "ToogleShopButtons").
void registerComponents(platform::ComponentRegistry& registry);

} // namespace menus
