// A particle effect that the ball sets off by touching this object's trigger.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <string>

namespace level {

/// On an object with a trigger volume (a gem, a crate, a teleport). When an object tagged `tag`
/// ("Player") enters it, a copy of the template `effect` (an effect template, whose particle
/// system usually destroys itself when done) is put at `at` (this object when not set), and
/// tinted with `tint` when that is not clear. The copy is a root of its own, so it outlives the
/// picked-up thing. Scene fields: effect, tag, at, tint.
class TouchEffect final : public platform::Component {
public:
    static void describe(platform::FieldList<TouchEffect>& f);

    void onTriggerEnter(platform::Collider& other) override;

    platform::TemplateRef effect;
    std::string tag = "Player";
    platform::ObjectRef at;
    platform::Color tint{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace level
