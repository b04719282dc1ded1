// Components that hide an object on one phone platform; this desktop build is neither.
#pragma once

#include "platform/Component.h"

namespace menus {

/// On an Android build it would hide its object whenever shown. This desktop build is not
/// Android, so it does nothing and the object stays as the scene has it.
class DisableOnAndroid final : public platform::Component {};

/// Marks what an iOS build must not show. This desktop build is not iOS either, so it does
/// nothing and the object stays as the scene has it.
class DisableOnIOS final : public platform::Component {};

} // namespace menus
