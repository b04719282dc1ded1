// A marker of ghost trigger volumes; the ball's own reaction to the "ghost" tag does the work.
#pragma once

#include "platform/Component.h"

namespace level {

/// No behaviour and no fields: scenes carry it on their ghost volumes.
class Ghost final : public platform::Component {};

} // namespace level
