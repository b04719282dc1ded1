// A marker of two points in a level, kept in the scenes; the game reads neither.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace ball {

/// Scene fields: startPoint and pracPoint (world positions). It has no behaviour.
class OrvPlayerStartPoint final : public platform::Component {
public:
    static void describe(platform::FieldList<OrvPlayerStartPoint>& f) {
        f.field("startPoint", &OrvPlayerStartPoint::startPoint).field("pracPoint", &OrvPlayerStartPoint::pracPoint);
    }

    platform::Vec3 startPoint;
    platform::Vec3 pracPoint;
};

} // namespace ball
