// Presses a widget by its object's name, as the scripted input of a headless run does.
#pragma once

#include "platform/Object.h"

#include <string_view>
#include <vector>

namespace engine::ui {

/// Presses the first running Button or Toggle (in scene order, depth first below `roots`) whose
/// object is named `name`; false when there is none or it is not usable.
bool pressWidget(const std::vector<platform::Object*>& roots, std::string_view name);

} // namespace engine::ui
