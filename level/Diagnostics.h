// Components that scenes carry from the game's development and that do nothing in play.
#pragma once

#include "platform/Component.h"

namespace level {

/// A bloom switch whose effect the game no longer has.
class ToggleBloom final : public platform::Component {};

/// A debugging display, empty in play.
class Debugger final : public platform::Component {};

/// A value watched by the debugging display, empty in play.
class DebuggerValue final : public platform::Component {};

} // namespace level
