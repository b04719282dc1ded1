// A ball-skin widget of the shop: unlocks skins at gem totals and is usable once its skin is.
#include "menus/ShopBallEnableDisable.h"

#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <array>
#include <string_view>

namespace menus {

namespace {
// Turns the gem total into lasting skin unlocks in the store, then sets whether this widget can be
// used from what the store says. onEnable and update both lead to unlockAtGems, which writes the
// unlocks before it reads back the one for its own object's name. Since the store decides, a skin
// stays open if the total later falls.
struct SkinUnlock {
    std::string_view name;
    std::string_view key;
    std::int32_t gems;
};
constexpr std::array<SkinUnlock, 3> skinUnlocks{{{"2", controller::keys::ball2, 15},
                                                 {"3", controller::keys::ball3, 50},
                                                 {"4", controller::keys::ball4, 200}}};
} // namespace

void ShopBallEnableDisable::describe(platform::FieldList<ShopBallEnableDisable>& f) {
    f.field("shopButtonNumber", &ShopBallEnableDisable::shopButtonNumber)
        .operation("SetOff", &ShopBallEnableDisable::SetOff)
        .operation("SetOn", &ShopBallEnableDisable::SetOn);
}

void ShopBallEnableDisable::onEnable() {
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    // Without a UI instance the total counts as 0; update() catches up once one exists with a
    // different total.
    unlockAtGems(ui ? ui->totalGems : 0);
    if (platform::Toggle* toggle = object().getComponent<platform::Toggle>()) toggle->setIsOn(false);
}

void ShopBallEnableDisable::update() {
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    // Comparing with the last total seen keeps store writes to the frames where it changed.
    if (ui && ui->totalGems != gemsSeen_) unlockAtGems(ui->totalGems);
}

void ShopBallEnableDisable::unlockAtGems(std::int32_t gems) {
    gemsSeen_ = gems;
    platform::Store& store = world().store();
    // Unlocks only ever grow: nothing here writes 0.
    for (const SkinUnlock& unlock : skinUnlocks) {
        // Every widget writes all the unlocks reached, not just its own: 60 gems set the keys for
        // "2" and "3" but not "4".
        if (gems >= unlock.gems) store.setInt(unlock.key, 1);
    }
    SetOff();
    if (skinUnlocked()) SetOn();
}

bool ShopBallEnableDisable::skinUnlocked() const {
    if (object().name() == "1") return true;
    for (const SkinUnlock& unlock : skinUnlocks) {
        if (object().name() == unlock.name) return world().store().getInt(unlock.key) == 1;
    }
    // A name outside the table, other than "1", leaves the widget unusable.
    return false;
}

void ShopBallEnableDisable::SetOff() { setUsable(false); }

void ShopBallEnableDisable::SetOn() { setUsable(true); }

void ShopBallEnableDisable::setUsable(bool usable) {
    if (platform::Button* button = object().getComponent<platform::Button>()) button->setInteractable(usable);
    if (platform::Toggle* toggle = object().getComponent<platform::Toggle>()) toggle->setInteractable(usable);
}

} // namespace menus
