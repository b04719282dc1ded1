// The ball's combat figures, kept once per scene for whatever shows or spends them.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>

namespace combat {

/// Placed once in a scene; it registers itself in `Instance` when the scene starts (the newest
/// wins). Scene fields, all its own: projectileNumber, projectileRange, projectileAttackSpeed,
/// projectileDamage, startingballHealth, unUsedPoints, usedPoints. It does nothing per frame.
class BallCombatStats final : public platform::Component {
public:
    /// The registered instance; nullptr before any scene start and once it is destroyed.
    static BallCombatStats* Instance;

    static void describe(platform::FieldList<BallCombatStats>& f);

    void start() override;
    void onDestroy() override;

    std::int32_t projectileNumber = 0;
    float projectileRange = 0.0f;
    float projectileAttackSpeed = 0.0f;
    float projectileDamage = 0.0f;
    float startingballHealth = 0.0f;
    std::int32_t unUsedPoints = 0;
    std::int32_t usedPoints = 0;
};

} // namespace combat
