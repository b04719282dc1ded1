// The immediate-mode UI pass as a record of its calls, for a device layer to draw or a test to read.
#pragma once

#include "platform/Gui.h"

#include <set>
#include <string>
#include <vector>

namespace engine::core {

/// The engine's platform::Gui. Each frame's pass starts a new record; the record stays readable
/// until the next pass begins. A windowed device draws the record after the frame; the headless
/// device draws nothing and leaves it to tests. The screen is 1280 x 720 pixels until the device
/// layer sets its own size.
class GuiPass final : public platform::Gui {
public:
    /// One call of the pass: a texture drawn, or a button (texture or label in `name`).
    struct Call {
        enum class Kind { Texture, Button };
        Kind kind = Kind::Texture;
        platform::ScreenRect rect;
        std::string name;
        bool operator==(const Call&) const = default;
    };

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void drawTexture(platform::ScreenRect rect, const platform::TextureRef& texture) override;
    bool button(platform::ScreenRect rect, std::string_view label) override;

    /// The screen's size in pixels; set by the device layer (a window on resize).
    void setScreenSize(int width, int height);
    /// The button labelled `label` reads as pressed in the next pass, once.
    void press(std::string label);
    /// Called by the engine around each frame's onGUI pass.
    void beginPass();
    void endPass();
    /// The calls of the last pass, in call order.
    const std::vector<Call>& calls() const { return calls_; }

private:
    int width_ = 1280;
    int height_ = 720;
    bool inPass_ = false;
    std::vector<Call> calls_;
    std::set<std::string, std::less<>> pressed_;
    std::set<std::string, std::less<>> pressedThisPass_;
};

} // namespace engine::core
