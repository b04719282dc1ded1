// The difficulty panel of the level menu: lock marks and, per difficulty, best time or "Play".
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Store.h"
#include "platform/Ui.h"

#include <string>

namespace menus {

/// On the difficulty panel. Whenever shown, for the controller's `levelSelected`: closes itself
/// when the level's easy difficulty is locked; otherwise hides the level list, shows the lock
/// marks of the locked normal, hard and insane difficulties and writes each button's best-time
/// text. Fields: lockNormal, lockHard, lockInsane, levelMenu (read by nothing) and the four
/// button texts completedEasyText ... completedInsaneText.
class LevelButtons final : public platform::Component {
public:
    static void describe(platform::FieldList<LevelButtons>& f);

    void onEnable() override;

    /// The best time of `levl` + `diff` ("level3", "h") as "m:ss"; without one "Play" when that
    /// difficulty is unlocked, else "".
    static std::string GetCompletedLevelTime(const platform::Store& store, const std::string& levl, const std::string& diff);

    platform::ObjectRef lockNormal;
    platform::ObjectRef lockHard;
    platform::ObjectRef lockInsane;
    platform::ObjectRef levelMenu;
    platform::Ref<platform::Text> completedEasyText;
    platform::Ref<platform::Text> completedNormalText;
    platform::Ref<platform::Text> completedHardText;
    platform::Ref<platform::Text> completedInsaneText;
};

} // namespace menus
