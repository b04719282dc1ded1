// A detection board: a plate that takes the ball's colours and opens its gate when all are there.
#pragma once

#include "ball/ColourSet.h"
#include "ball/OrvPlayer.h"
#include "level/GateGoDown.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include <cstdint>

namespace level {

/// On the board object, with a trigger volume and an audio source (the opening sound). When the
/// ball ("aPlayer", tag "Player") rolls on, the board dips 0.1 units; if the ball carries every
/// colour the board demands and the gate is still shut, the board takes those colours (their LEDs
/// go dark), makes the ball's position its rise point, sets the controller's level section to
/// `checkpoint` and sinks the gate, which counts as open at once. While the ball lacks a demanded
/// colour, the pictures of the missing crates show at the top of the screen. Anything leaving the
/// board puts it back and clears those pictures.
///
/// An LED of a demanded colour that the scene lacks is reported when the board starts; opening
/// the gate then takes that colour all the same and leaves the missing LED be.
///
/// Scene fields: branaCoseOtevira (the gate object, with a GateGoDown), checkpoint, and the
/// demands needZelena, needCervena, needFialova, needZluta, needModra, needBila, needAzurova,
/// needOranzova.
class DetekcniDeskaMrize final : public platform::Component {
public:
    static void describe(platform::FieldList<DetekcniDeskaMrize>& f);

    void start() override;

    /// Whether the board demands `colour` (its need field for that colour).
    bool demands(ball::CrateColour colour) const;
    /// Whether the board's gate counts as open; false for a board with no gate.
    bool gateOpen() const;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onGUI() override;

    platform::ObjectRef branaCoseOtevira;
    std::int32_t checkpoint = 0;
    bool needZelena = false;
    bool needCervena = false;
    bool needFialova = false;
    bool needZluta = false;
    bool needModra = false;
    bool needBila = false;
    bool needAzurova = false;
    bool needOranzova = false;

    platform::TextureRef zelenaTexture;
    platform::TextureRef cervenaTexture;
    platform::TextureRef fialovaTexture;
    platform::TextureRef zlutaTexture;
    platform::TextureRef modraTexture;
    platform::TextureRef bilaTexture;
    platform::TextureRef azurovaTexture;
    platform::TextureRef oranzovaTexture;
    /// The board's world position at scene start, where it returns whenever something leaves it.
    platform::Vec3 pozice;
    platform::Ref<GateGoDown> branaScript;
    platform::ObjectRef playerTransform;
    platform::Ref<ball::OrvPlayer> playerScript;
    platform::ObjectRef zelenaled;
    platform::ObjectRef cervenaled;
    platform::ObjectRef fialovaled;
    platform::ObjectRef zlutaled;
    platform::ObjectRef modraled;
    platform::ObjectRef bilaled;
    platform::ObjectRef azurovaled;
    platform::ObjectRef oranzovaled;

    /// Per colour: demanded, and the ball lacks it; shows the crate's picture.
    bool chybiZelena = false;
    bool chybiCervena = false;
    bool chybiFialova = false;
    bool chybiZluta = false;
    bool chybiModra = false;
    bool chybiBila = false;
    bool chybiAzurova = false;
    bool chybiOranzova = false;
    /// Counted afresh at each entry of the ball: colours demanded, and of those the ball carries.
    std::int32_t barevNeed = 0;
    std::int32_t barevMas = 0;

private:
    void openGate(ball::OrvPlayer& ball);
};

} // namespace level
