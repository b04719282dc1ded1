// The shared part of the HUD lines that show one value in a level and stay empty in the menu.
#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

#include <string>

namespace menus {

/// On an object with a Text. Each frame it asks the subclass for the line to show (only in a
/// level; the menu scene shows nothing) and writes the Text only when that line changed, so a
/// reading that stands still costs no text layout.
class HudReadout : public platform::Component {
public:
    void start() override;
    void update() override;

protected:
    /// The line to show this frame in a level; empty shows nothing.
    virtual std::string reading() = 0;

private:
    platform::Ref<platform::Text> text_;
};

} // namespace menus
