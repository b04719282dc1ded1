// A difficulty button's colour: green completed, orange unlocked, grey locked.
#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

namespace menus {

/// On each difficulty button; the object's name picks the difficulty: "CompletedEasy",
/// "CompletedNormal", "CompletedHard" or "CompletedInsane" (any other name is left alone).
/// Whenever shown it colours its own image for the controller's `levelSelected`.
class CompletedButton final : public platform::Component {
public:
    void onEnable() override;

private:
    platform::Ref<platform::Image> ButtonImage;
};

} // namespace menus
