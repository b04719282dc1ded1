// A control-type toggle of the settings: on when it stands for the stored control type.
#pragma once

#include "platform/Component.h"

#include <cstdint>

namespace menus {

/// The control type a toggle stands for is its object's name, "1" to "6". At scene start it reads
/// the stored "controlType" (4 when absent) and switches its toggle on when that is its own,
/// off otherwise, without running the toggle's calls: showing the choice is not making one.
class ToggleControlStart final : public platform::Component {
public:
    void start() override;

private:
    std::int32_t controlType = 0;
};

} // namespace menus
