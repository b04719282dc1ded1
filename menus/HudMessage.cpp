// A short line in the middle of the screen that fades away: "Checkpoint" and the like.
#include "menus/HudMessage.h"

#include "platform/World.h"

#include <algorithm>

namespace menus {

namespace {
constexpr float fadeSeconds = 0.5f;
} // namespace

HudMessage* HudMessage::find(platform::World& world, std::string_view name) {
    platform::Object* object = world.find(name);
    return object ? object->getComponent<HudMessage>() : nullptr;
}

void HudMessage::awake() {
    text_ = object().getComponent<platform::Text>();
    // The scene's colour is the ink; nothing shows until a line is given.
    if (platform::Text* text = text_.get()) {
        ink_ = text->color();
        text->setText("");
    }
}

void HudMessage::show(std::string line, float seconds) {
    left_ = seconds;
    if (platform::Text* text = text_.get()) {
        text->setText(std::move(line));
        text->setColor(ink_);
    }
}

void HudMessage::update() {
    if (left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - world().time().deltaTime());
    platform::Text* text = text_.get();
    if (!text) return;
    if (left_ == 0.0f) {
        text->setText("");
        return;
    }
    platform::Color ink = ink_;
    ink.a *= std::min(1.0f, left_ / fadeSeconds);
    text->setColor(ink);
}

} // namespace menus
