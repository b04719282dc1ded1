// Runs the operation calls that scene data binds to a widget's press or change.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <string_view>
#include <vector>

namespace engine::ui {

/// Calls each of `calls` in order on the component of its type on its target object. A target
/// that is gone or lacks the component is reported on `widget`'s log naming `what` (the widget
/// type and field) and skipped.
void runCalls(const platform::Component& widget, std::string_view what, const std::vector<platform::Call>& calls);

} // namespace engine::ui
