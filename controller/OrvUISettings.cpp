// The controller's possessions and settings: gems, the ball skin, the control type, the
// frame-rate display, quality and the pages the menus open.
#include "controller/OrvUI.h"

#include "ball/OrvPlayer.h"
#include "ball/movement.h"
#include "controller/StoreKeys.h"
#include "controller/StoredRecords.h"
#include "platform/World.h"

namespace controller {

namespace {
constexpr std::int32_t tenGems = 10;
} // namespace

void OrvUI::AddGem() { addGems(1); }

void OrvUI::Add10Gem() { addGems(tenGems); }

void OrvUI::addGems(std::int32_t count) {
    totalGems = addSaturating(totalGems, count);
    world().log().info("updatuju gemm" + std::to_string(totalGems));
    // Saved at once: gems picked up stay owned even when the level is never finished.
    world().store().setInt(keys::totalGems, totalGems);
    world().store().save();
    if (platform::Text* text = gemText.get()) text->setText(std::to_string(totalGems));
}

void OrvUI::ChangeBallColor(std::int32_t ballSelected) {
    activeShopBall = ballSelected;
    world().store().setInt(keys::activeShopBall, activeShopBall);
    if (ball::OrvPlayer* player = OrvPlayerScript.get()) player->SetNewBall();
}

void OrvUI::SetControlType(std::int32_t control) {
    controlType = control;
    world().store().setInt(keys::controlType, controlType);
    world().store().save();
    if (ball::movement* move = movementScript.get()) {
        move->moveHorizontal = 0.0f;
        move->moveVertical = 0.0f;
    }
}

// Kept in the store so that every scene's controller starts with the player's choice.
void OrvUI::ToggleFPS() {
    showFPS = !showFPS;
    world().store().setInt(keys::showFps, showFPS ? 1 : 0);
}

void OrvUI::SetQ(std::int32_t i) {
    world().display().setQualityLevel(i, true);
    // Kept, so that the next scene's controller does not put the device's own level back.
    world().store().setInt(keys::quality, i);
    world().store().save();
}

// Rating and updating both lead to the game's one store page.
void OrvUI::RateThisGame() { world().system().openUrl(world().config().storePage); }

void OrvUI::UpdateThisGame() { world().system().openUrl(world().config().storePage); }

void OrvUI::OpenPrivacyPolicy() { world().system().openUrl(world().config().privacyPolicy); }

} // namespace controller
