// A ball-skin widget of the shop: unlocks skins at gem totals and is usable once its skin is.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>
#include <string>

namespace menus {

/// The skin a widget stands for is its object's name, "1" to "4". Field shopButtonNumber (read
/// by nothing). Whenever shown: unlocks skins 2, 3 and 4 for good at 15, 50 and 200 gems, makes
/// the widget usable only when its skin is unlocked (skin 1 always is) and switches its toggle off.
/// While shown it unlocks again whenever the gem total changes, so a skin opens the moment the
/// player has enough gems, without leaving the shop; the toggle is left as the player set it.
class ShopBallEnableDisable final : public platform::Component {
public:
    static void describe(platform::FieldList<ShopBallEnableDisable>& f);

    void onEnable() override;
    void update() override;

    /// The object's Button and Toggle, whichever it carries, not usable.
    void SetOff();
    /// The same, usable.
    void SetOn();

    std::int32_t shopButtonNumber = 0;

private:
    void setUsable(bool usable);
    bool skinUnlocked() const;

    /// Unlocks skins at the gem total and makes the widget usable as its skin allows.
    void unlockAtGems(std::int32_t gems);

    std::string shopball;
    std::int32_t gemsSeen_ = -1;
};

} // namespace menus
