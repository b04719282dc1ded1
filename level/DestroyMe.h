// A self-destruct timer: removes its object a number of whole seconds after it starts.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>

namespace level {

/// When it starts (at scene start, or before the first frame of a copy made in play) it schedules
/// its object's destruction after `destroySeconds` of game time; 0 or less counts as 1. Scene
/// field: destroySeconds.
class DestroyMe final : public platform::Component {
public:
    static void describe(platform::FieldList<DestroyMe>& f) { f.field("destroySeconds", &DestroyMe::destroySeconds); }

    void start() override;

    std::int32_t destroySeconds = 0;
};

} // namespace level
