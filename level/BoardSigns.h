// Over each shut board, the crate pictures of the colours it demands: dim until the ball carries them.
#pragma once

#include "ball/ColourSet.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Resources.h"

#include <vector>

namespace level {

class DetekcniDeskaMrize;

/// On an object of the controller's template. When the scene starts it stands a copy of `icon`
/// (a template with a MeshRenderer) over every detection board (tag "detekcnideska") that has a
/// gate, one per demanded colour, showing that colour's crate picture. Each frame the icons turn
/// to the main camera, show lit while the ball carries their colour and dim while it does not,
/// and go away once the board's gate counts as open: the player sees what a board wants before
/// the ball gets there. The board's own on-screen icons, while the ball stands on it, stay.
class BoardSigns final : public platform::Component {
public:
    static void describe(platform::FieldList<BoardSigns>& f) { f.field("icon", &BoardSigns::icon); }

    /// Height of the icons' centres above the board, and their spacing, in world units.
    static constexpr float height = 1.9f;
    static constexpr float spacing = 0.8f;

    void start() override;
    void update() override;

    platform::TemplateRef icon;

private:
    struct Sign {
        platform::Ref<DetekcniDeskaMrize> board;
        platform::ObjectRef icon;
        ball::CrateColour colour;
        int slot;
        int slots;
    };
    std::vector<Sign> signs_;
};

} // namespace level
