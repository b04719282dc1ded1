// An invisible marker: the ball removes it on contact; its mesh only shows it in the editor.
#pragma once

#include "platform/Component.h"
#include "platform/Render.h"

namespace level {

/// On an object (tag "sentry") with a MeshRenderer, which it hides when the scene starts.
class Sentry final : public platform::Component {
public:
    void start() override {
        if (auto* renderer = object().getComponent<platform::MeshRenderer>()) renderer->setEnabled(false);
    }
};

} // namespace level
