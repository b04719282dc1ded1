// The "Colour symbols" setting: each crate colour also shows a shape of its own.
#pragma once

#include "platform/Component.h"
#include "platform/Store.h"
#include "platform/World.h"

#include <string_view>

namespace menus {

/// While the setting is on, the crates, the lit LEDs and the board icons (on screen and above the
/// boards) are drawn with their colour's symbol: the texture set "symbols" of the resource
/// catalogue, which pairs each crate and LED picture with its twin that carries the shape. The
/// colours and what lights or darkens an LED stay as they are. On an object of the controller's
/// template, so that each scene draws the stored choice from its first frame.
class ColourSymbols final : public platform::Component {
public:
    /// The resource catalogue's texture set that draws the symbols.
    static constexpr std::string_view textureSet = "symbols";

    /// The stored choice: on for the integer 1 only; absent, of another kind or any other value
    /// is the default, off.
    static bool stored(const platform::Store& store);
    /// Stores and saves the choice and draws it from the next frame.
    static void choose(platform::World& world, bool on);

    void awake() override;
};

} // namespace menus
