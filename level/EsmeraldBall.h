// The companion sphere: hovers by the ball and, given a target, shoots at a fixed interval.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include <cstdint>

namespace level {

/// With a target (`objectToAttack`) the sphere glides to its hover point, the ball's position +
/// `offset`, and fires a copy of `shotTemplate` every `timeBetweenShoots` seconds while it is
/// within 0.1 of that point. Without one it idles one unit lower and never fires. Its timer keeps
/// growing while it cannot fire, so it fires at once when it next can. It moves after every
/// frame step, with a small random jitter, at 4 units per second.
///
/// Scene fields: objectToAttack, offset, shotTemplate, damagePerShot (carried for the shot,
/// unused here), timeBetweenShoots.
class EsmeraldBall final : public platform::Component {
public:
    /// The sphere that started last; nullptr once it is destroyed and no other started.
    static EsmeraldBall* Instance;

    static void describe(platform::FieldList<EsmeraldBall>& f);

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    platform::ObjectRef objectToAttack;
    platform::Vec3 offset;
    platform::TemplateRef shotTemplate;
    std::int32_t damagePerShot = 10;
    float timeBetweenShoots = 0.15f;
    /// The distance from the hover point, measured in combat.
    float infoVzdalenost = 0.0f;
    bool sphereInCombatPosition = false;

private:
    void moveTowards(platform::Vec3 point, float step);
    platform::Vec3 jitter(bool vertical);

    platform::ObjectRef ball_;
    float timer_ = 0.0f;
    float speed_ = 4.0f;
};

} // namespace level
