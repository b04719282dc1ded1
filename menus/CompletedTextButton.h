// The level menu's count of recorded results: "Completed: n/20" over levels 1 to 5.
#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

#include <cstdint>

namespace menus {

/// Whenever shown, counts the best times stored for levels 1 to 5 at all four difficulties and
/// shows "Completed: " + count + "/20" in its own text.
class CompletedTextButton final : public platform::Component {
public:
    void onEnable() override;

private:
    platform::Ref<platform::Text> textCompleted;
    std::int32_t total = 0;
};

} // namespace menus
