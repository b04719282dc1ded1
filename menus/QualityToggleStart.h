// A quality choice of the settings: on when it is the quality the screen draws with.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>

namespace menus {

/// On each quality toggle, with the level it stands for (scene field `level`). Each time its
/// panel shows it switches the toggle on when that level is the display's, without running the
/// toggle's calls: showing the choice is not making one.
class QualityToggleStart final : public platform::Component {
public:
    static void describe(platform::FieldList<QualityToggleStart>& f) { f.field("level", &QualityToggleStart::level); }

    void onEnable() override;

    std::int32_t level = 0;
};

} // namespace menus
