// A marker the shop's scene data carries on its buttons; it has no behaviour of its own.
#pragma once

#include "platform/Component.h"

namespace menus {

/// Kept so that scenes naming it still load; the shop's behaviour is in ShopBallEnableDisable.
class ToogleShopButtons final : public platform::Component {};

} // namespace menus
