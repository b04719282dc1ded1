// The game's eight crate colours as the ball knows them: flag, crate tag, LED, lit colour, picture.
#include "ball/ColourSet.h"

#include "ball/OrvPlayer.h"

namespace ball {

namespace {

// Orange is lit with red 255 and green 132: values far above 1, kept as the levels were made.
const std::array<ColourInfo, 8> colours = {{
    {"zelena", "zelenabedna", &OrvPlayer::zelena, &OrvPlayer::zelenaled, platform::Color{0, 1, 0, 1},
     &OrvPlayer::texturaZelena},
    {"cervena", "cervenabedna", &OrvPlayer::cervena, &OrvPlayer::cervenaled, std::nullopt, &OrvPlayer::texturaCervena},
    {"modra", "modrabedna", &OrvPlayer::modra, &OrvPlayer::modraled, platform::Color{0, 0, 1, 1},
     &OrvPlayer::texturaModra},
    {"zluta", "zlutabedna", &OrvPlayer::zluta, &OrvPlayer::zlutaled,
     platform::Color{1, 0.92156863f, 0.015686275f, 1}, &OrvPlayer::texturaZluta},
    {"fialova", "fialovabedna", &OrvPlayer::fialova, &OrvPlayer::fialovaled, std::nullopt, &OrvPlayer::texturaFialova},
    {"bila", "bilabedna", &OrvPlayer::bila, &OrvPlayer::bilaled, platform::Color{1, 1, 1, 1}, &OrvPlayer::texturaBila},
    {"azurova", "azurovabedna", &OrvPlayer::azurova, &OrvPlayer::azurovaled, platform::Color{0, 1, 1, 1},
     &OrvPlayer::texturaAzurova},
    {"oranzova", "oranzovabedna", &OrvPlayer::oranzova, &OrvPlayer::oranzovaled, platform::Color{255, 132, 0, 1},
     &OrvPlayer::texturaOranzova},
}};

} // namespace

const ColourInfo& colourInfo(CrateColour colour) { return colours[static_cast<std::size_t>(colour)]; }

} // namespace ball
