// Makes a checkpoint box invisible while it keeps its place and trigger.
#pragma once

#include "platform/Component.h"

namespace menus {

/// At scene start switches off the mesh renderer of its own object, when it has one.
class ResumeBoxHide final : public platform::Component {
public:
    void start() override;
};

} // namespace menus
