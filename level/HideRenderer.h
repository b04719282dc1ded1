// Hides its object's renderer when the scene starts: the mesh is there for the level's editor.
#pragma once

#include "platform/Component.h"
#include "platform/Render.h"

namespace level {

/// On an object with a MeshRenderer, which it disables at scene start.
class HideRenderer final : public platform::Component {
public:
    void start() override {
        rend_ = object().getComponent<platform::MeshRenderer>();
        if (platform::MeshRenderer* renderer = rend_.get()) renderer->setEnabled(false);
    }

private:
    platform::Ref<platform::MeshRenderer> rend_;
};

} // namespace level
