// A gate that a detection board opens: it sinks into the floor, a fixed step per frame.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Sequence.h"

#include <cstdint>

namespace level {

/// On the gate object. JedDolu() starts the sinking once: `jakdolu` steps of 0.015 units down its
/// own axes, one per frame of running game time (it halts while the game is paused). Scene field:
/// jakdolu (140 by default, 2.1 units in all).
class GateGoDown final : public platform::Component {
public:
    static void describe(platform::FieldList<GateGoDown>& f);

    /// Starts the sinking sequence "JedDoluCor", unless it has started already.
    void JedDolu();

    /// The sinking has started.
    bool uzJede = false;
    /// The gate counts as open: set by the board as it starts the sinking, and when it ends.
    bool jeDole = false;
    std::int32_t jakdolu = 140;

private:
    platform::Sequence JedDoluCor();
};

} // namespace level
