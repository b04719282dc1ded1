// The "Colour symbols" setting: each crate colour also shows a shape of its own.
#include "menus/ColourSymbols.h"

#include "controller/StoreKeys.h"
#include "platform/Render.h"

namespace menus {

namespace {
void draw(platform::World& world, bool on) { world.render().setTextureSet(on ? ColourSymbols::textureSet : ""); }
} // namespace

bool ColourSymbols::stored(const platform::Store& store) { return store.getInt(controller::keys::colourSymbols, 0) == 1; }

void ColourSymbols::choose(platform::World& world, bool on) {
    world.store().setInt(controller::keys::colourSymbols, on ? 1 : 0);
    // Saved at once, as the quality is: a player who needs the shapes should not lose them to a
    // phone that ends the game without a clean quit.
    world.store().save();
    draw(world, on);
}

void ColourSymbols::awake() { draw(world(), stored(world().store())); }

} // namespace menus
