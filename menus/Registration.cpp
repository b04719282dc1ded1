// The menus' component types, for the scene files.
#include "menus/Registration.h"

#include "menus/ActiveSkinMark.h"
#include "menus/BallHealth.h"
#include "menus/CheckpointMarks.h"
#include "menus/ColourSymbols.h"
#include "menus/CompletedButton.h"
#include "menus/CompletedTextButton.h"
#include "menus/FpsToggleStart.h"
#include "menus/GDPR.h"
#include "menus/HowToPlayStep.h"
#include "menus/HudMessage.h"
#include "menus/LevelButtons.h"
#include "menus/LevelsMenuUpdateDesc.h"
#include "menus/MenuBackKey.h"
#include "menus/PlatformFilters.h"
#include "menus/QualityToggleStart.h"
#include "menus/ReplaysPanel.h"
#include "menus/ResumeBoxHide.h"
#include "menus/RiseFeedback.h"
#include "menus/RunTimer.h"
#include "menus/ShopBallEnableDisable.h"
#include "menus/SoundVolume.h"
#include "menus/TiltSettings.h"
#include "menus/ToggleControlStart.h"
#include "menus/ToogleShopButtons.h"
#include "menus/nic.h"
#include "menus/SettingToggle.h"

namespace menus {

// Pairs each menu component class with the text name by which scene data asks for it, all in one
// pass over the registry it is handed. The registry is the only thing touched: no component is
// created here and no state is kept between calls. Each string repeats its class name letter for
// letter, odd spellings included, so renaming a class must leave its string alone or scenes that
// use the old name no longer match.
void registerComponents(platform::ComponentRegistry& registry) {
    registry.add<LevelsMenuUpdateDesc>("LevelsMenuUpdateDesc");
    registry.add<LevelButtons>("LevelButtons");
    registry.add<CompletedButton>("CompletedButton");
    registry.add<CompletedTextButton>("CompletedTextButton");
    registry.add<ShopBallEnableDisable>("ShopBallEnableDisable");
    registry.add<ToggleControlStart>("ToggleControlStart");
    registry.add<GDPR>("GDPR");
    registry.add<ResumeBoxHide>("ResumeBoxHide");
    // This type and DisableOnIOS have empty bodies, so their entries only let objects that carry
    // the names load; nothing gets hidden.
    registry.add<DisableOnAndroid>("DisableOnAndroid");
    registry.add<DisableOnIOS>("DisableOnIOS");
    registry.add<nic>("nic");
    registry.add<ToogleShopButtons>("ToogleShopButtons");
    registry.add<RunTimer>("RunTimer");
    registry.add<HudMessage>("HudMessage");
    registry.add<FpsToggleStart>("FpsToggleStart");
    registry.add<MenuBackKey>("MenuBackKey");
    registry.add<HowToPlayStep>("HowToPlayStep");
    registry.add<QualityToggleStart>("QualityToggleStart");
    registry.add<SoundVolume>("SoundVolume");
    registry.add<TiltSettings>("TiltSettings");
    registry.add<ReplaysPanel>("ReplaysPanel");
    registry.add<RiseFeedback>("RiseFeedback");
    registry.add<CheckpointMarks>("CheckpointMarks");
    registry.add<ActiveSkinMark>("ActiveSkinMark");
    registry.add<BallHealth>("BallHealth");
    registry.add<ColourSymbols>("ColourSymbols");
    // One type serves several settings, told apart by its `setting` field, so another on/off
    // choice needs a row in that class's table and no new entry here.
    registry.add<SettingToggle>("SettingToggle");
}

} // namespace menus
