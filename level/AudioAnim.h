// A sound-animation link that only finds its object's animation when the scene starts.
#pragma once

#include "platform/Animation.h"
#include "platform/Component.h"

namespace level {

/// Looks up the Animation on its object at scene start and does nothing with it; scenes carry it.
class AudioAnim final : public platform::Component {
public:
    void start() override { animator_ = object().getComponent<platform::Animation>(); }

private:
    platform::Ref<platform::Animation> animator_;
};

} // namespace level
