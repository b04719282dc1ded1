// The immediate-mode UI pass as a record of its calls, for a device layer to draw or a test to read.
#include "engine/core/GuiPass.h"

#include <cassert>

namespace engine::core {

void GuiPass::drawTexture(platform::ScreenRect rect, const platform::TextureRef& texture) {
    assert(inPass_ && "the immediate-mode UI is drawn from onGUI only");
    calls_.push_back({Call::Kind::Texture, rect, texture.name});
}

bool GuiPass::button(platform::ScreenRect rect, std::string_view label) {
    assert(inPass_ && "the immediate-mode UI is drawn from onGUI only");
    calls_.push_back({Call::Kind::Button, rect, std::string(label)});
    return pressedThisPass_.contains(label);
}

void GuiPass::setScreenSize(int width, int height) {
    assert(width > 0 && height > 0 && "a screen has a size");
    width_ = width;
    height_ = height;
}

void GuiPass::press(std::string label) { pressed_.insert(std::move(label)); }

void GuiPass::beginPass() {
    calls_.clear();
    pressedThisPass_ = std::move(pressed_);
    pressed_.clear();
    inPass_ = true;
}

void GuiPass::endPass() {
    pressedThisPass_.clear();
    inPass_ = false;
}

} // namespace engine::core
