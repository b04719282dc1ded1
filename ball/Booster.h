// A booster zone: the wind it gives the ball that enters it.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace ball {

/// On a booster zone object (tag "boosterzona" or "boosterflat") with a trigger volume. The zone
/// is invisible in play: it hides its own renderer when it starts. Scene field: vitr, the wind in
/// world axes.
class Booster final : public platform::Component {
public:
    static void describe(platform::FieldList<Booster>& f);

    void start() override;

    platform::Vec3 vitr;

private:
    platform::Ref<platform::MeshRenderer> rend;
};

} // namespace ball
