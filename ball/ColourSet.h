// The game's eight crate colours as the ball knows them: flag, crate tag, LED, lit colour, picture.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Resources.h"

#include <array>
#include <optional>
#include <string_view>

namespace ball {

class OrvPlayer;

/// The colours, in the order of the saved-run keys.
enum class CrateColour { Zelena, Cervena, Modra, Zluta, Fialova, Bila, Azurova, Oranzova };

/// What the ball holds and does for one colour.
struct ColourInfo {
    /// The flag's name, which is also its store key.
    std::string_view key;
    std::string_view crateTag;
    bool OrvPlayer::*flag;
    platform::ObjectRef OrvPlayer::*led;
    /// The material colour of the lit LED; none for the colours that only change the picture.
    std::optional<platform::Color> ledColour;
    platform::TextureRef OrvPlayer::*texture;
};

/// The entry of one colour.
const ColourInfo& colourInfo(CrateColour colour);

/// The order in which the contact handler tests the crate tags.
inline constexpr std::array<CrateColour, 8> contactOrder = {
    CrateColour::Zelena, CrateColour::Zluta,    CrateColour::Azurova, CrateColour::Modra,
    CrateColour::Bila,   CrateColour::Oranzova, CrateColour::Cervena, CrateColour::Fialova};
/// The order in which a resumed run gives the colours back.
inline constexpr std::array<CrateColour, 8> resumeOrder = {
    CrateColour::Zelena, CrateColour::Cervena, CrateColour::Oranzova, CrateColour::Modra,
    CrateColour::Zluta,  CrateColour::Fialova, CrateColour::Bila,     CrateColour::Azurova};
/// Every colour in the order of the saved-run keys.
inline constexpr std::array<CrateColour, 8> savedOrder = {
    CrateColour::Zelena, CrateColour::Cervena, CrateColour::Modra,   CrateColour::Zluta,
    CrateColour::Fialova, CrateColour::Bila,   CrateColour::Azurova, CrateColour::Oranzova};

} // namespace ball
