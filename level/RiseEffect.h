// A particle effect where the ball rises after a death.
#pragma once

#include "ball/OrvPlayer.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Object.h"

namespace level {

/// On the ball, beside its OrvPlayer. Once the ball has risen at its rise point after a death, a
/// copy of the template `effect` is put there. Scene field: effect.
class RiseEffect final : public platform::Component {
public:
    static void describe(platform::FieldList<RiseEffect>& f);

    void start() override;
    void lateUpdate() override;

    platform::TemplateRef effect;

private:
    platform::Ref<ball::OrvPlayer> player_;
    int risen_ = 0;  ///< deaths already answered with the effect
};

} // namespace level
