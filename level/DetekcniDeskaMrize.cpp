// A detection board: a plate that takes the ball's colours and opens its gate when all are there.
#include "level/DetekcniDeskaMrize.h"

#include "controller/OrvUI.h"
#include "level/Ledky.h"
#include "platform/Audio.h"
#include "platform/Gui.h"
#include "platform/Render.h"
#include "platform/World.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace level {

namespace {

using Board = DetekcniDeskaMrize;

// One colour as the board sees it; the board's steps go through the colours in this order.
struct BoardColour {
    // These pointers to members let one loop handle any colour: this->*c.need reads the board's
    // field, ball->*c.ballFlag the ball's.
    bool Board::*need;
    bool Board::*chybi;
    bool ball::OrvPlayer::*ballFlag;
    std::string_view picture;
    platform::TextureRef Board::*texture;
    std::string_view ledName;
    platform::ObjectRef Board::*led;
    // Row and column count from 1, so onGUI subtracts 1 before indexing rowHeights and
    // columnOffsets.
    int row;
    int column;
};

// A new colour needs a row here and a larger array size, here and in drawOrder. Each row must name
// fields of the same colour throughout, because demands(), the entry check and openGate all rely
// on that pairing.
const std::array<BoardColour, 8> colours = {{
    {&Board::needZelena, &Board::chybiZelena, &ball::OrvPlayer::zelena, "bednazelena", &Board::zelenaTexture,
     "LEDZelena", &Board::zelenaled, 1, 1},
    {&Board::needCervena, &Board::chybiCervena, &ball::OrvPlayer::cervena, "bednacervena", &Board::cervenaTexture,
     "LEDCervena", &Board::cervenaled, 1, 3},
    {&Board::needFialova, &Board::chybiFialova, &ball::OrvPlayer::fialova, "bednafialova", &Board::fialovaTexture,
     "LEDFialova", &Board::fialovaled, 1, 4},
    {&Board::needZluta, &Board::chybiZluta, &ball::OrvPlayer::zluta, "bednazluta", &Board::zlutaTexture, "LEDZluta",
     &Board::zlutaled, 1, 2},
    {&Board::needModra, &Board::chybiModra, &ball::OrvPlayer::modra, "bednamodra", &Board::modraTexture, "LEDModra",
     &Board::modraled, 2, 2},
    {&Board::needBila, &Board::chybiBila, &ball::OrvPlayer::bila, "bednabila", &Board::bilaTexture, "LEDBila",
     &Board::bilaled, 2, 4},
    {&Board::needAzurova, &Board::chybiAzurova, &ball::OrvPlayer::azurova, "bednaazurova", &Board::azurovaTexture,
     "LEDAzurova", &Board::azurovaled, 2, 3},
    {&Board::needOranzova, &Board::chybiOranzova, &ball::OrvPlayer::oranzova, "bednaoranzova", &Board::oranzovaTexture,
     "LEDOranzova", &Board::oranzovaled, 2, 1},
}};

// The colours in drawing order, row by row and left to right: later icons overlap the earlier
// ones by about half.
const std::array<const BoardColour*, 8> drawOrder = [] {
    std::array<const BoardColour*, 8> order{};
    // The entries point into colours, so that array has to be defined above this one and stay in
    // place.
    for (std::size_t i = 0; i < colours.size(); ++i) order[i] = &colours[i];
    std::sort(order.begin(), order.end(), [](const BoardColour* a, const BoardColour* b) {
        // Pairs compare by row first and then by column, which gives zelena, zluta, cervena,
        // fialova, then oranzova, modra, azurova, bila.
        return std::pair{a->row, a->column} < std::pair{b->row, b->column};
    });
    return order;
}();

constexpr platform::Vec3 dip{0.0f, -0.1f, 0.0f};
constexpr platform::Color dark{0.0f, 0.0f, 0.0f, 1.0f};
// Icon places as shares of the screen width W from its middle, and of its height H.
constexpr std::array<float, 4> columnOffsets = {-0.05f, -0.001f, 0.05f, 0.1f};
constexpr std::array<float, 2> rowHeights = {0.1f, 0.2f};
constexpr float iconSide = 0.1f;

} // namespace

void DetekcniDeskaMrize::describe(platform::FieldList<DetekcniDeskaMrize>& f) {
    f.field("branaCoseOtevira", &Board::branaCoseOtevira)
        .field("checkpoint", &Board::checkpoint)
        .field("needZelena", &Board::needZelena)
        .field("needCervena", &Board::needCervena)
        .field("needFialova", &Board::needFialova)
        .field("needZluta", &Board::needZluta)
        .field("needModra", &Board::needModra)
        .field("needBila", &Board::needBila)
        .field("needAzurova", &Board::needAzurova)
        .field("needOranzova", &Board::needOranzova);
}

// Finds the table row through the ball's flag: colourInfo and the table name the same OrvPlayer
// member, so equal pointers mean the same colour. A colour without a row counts as not demanded.
bool DetekcniDeskaMrize::demands(ball::CrateColour colour) const {
    const bool ball::OrvPlayer::*flag = ball::colourInfo(colour).flag;
    for (const BoardColour& c : colours) {
        if (c.ballFlag == flag) return this->*c.need;
    }
    return false;
}

void DetekcniDeskaMrize::start() {
    for (const BoardColour& c : colours) this->*c.texture = platform::TextureRef{std::string(c.picture)};
    // Taken before any dip, since onTriggerExit puts the board back exactly here.
    pozice = object().position();
    // If the gate object is unset or has no GateGoDown, branaScript stays empty and the board acts
    // as one without a gate.
    if (platform::Object* gate = branaCoseOtevira.get()) branaScript = gate->getComponent<GateGoDown>();
    platform::Object* ball = world().find("aPlayer");
    playerTransform = ball;
    playerScript = ball ? ball->getComponent<ball::OrvPlayer>() : nullptr;
    for (const BoardColour& c : colours) {
        platform::Object* led = world().find(c.ledName);
        this->*c.led = led;
        if (!led && this->*c.need) {
            world().log().error("board \"" + object().name() + "\": the scene has no LED \"" + std::string(c.ledName) +
                                "\" for a colour it demands");
        }
    }
}

bool DetekcniDeskaMrize::gateOpen() const {
    const GateGoDown* gate = branaScript.get();
    return gate && gate->jeDole;
}

void DetekcniDeskaMrize::onTriggerEnter(platform::Collider& other) {
    // Reset ahead of the tag check, so an entering object that is not the ball also leaves both
    // counts at zero.
    barevNeed = 0;
    barevMas = 0;
    if (other.object().tag() != "Player") return;
    ball::OrvPlayer* ball = playerScript.get();
    if (!ball) return;
    for (const BoardColour& c : colours) {
        if (this->*c.need && !(ball->*c.ballFlag)) this->*c.chybi = true;
    }
    // The rotation turns the dip into the board's own axes, so a tilted board moves along its own
    // down direction.
    object().setPosition(object().position() + object().rotation() * dip);
    for (const BoardColour& c : colours) {
        if (!(this->*c.need)) continue;
        // If zelena and modra are demanded and the ball carries only zelena, this ends with
        // barevNeed 2 and barevMas 1, and the gate stays shut. A board that demands nothing
        // compares 0 with 0 and opens on the ball's first entry.
        ++barevNeed;
        if (ball->*c.ballFlag) ++barevMas;
    }
    // A board with no gate only dips: it has nothing to open, so it takes nothing.
    if (barevNeed != barevMas || gateOpen() || !branaScript) return;
    openGate(*ball);
}

// Call only with branaScript set, as it is dereferenced below without a check; onTriggerEnter
// returns early otherwise. The caller has also made sure that the ball carries every demanded
// colour.
void DetekcniDeskaMrize::openGate(ball::OrvPlayer& ball) {
    if (platform::AudioSource* sound = object().getComponent<platform::AudioSource>()) sound->play();
    for (const BoardColour& c : colours) {
        if (!(this->*c.need)) continue;
        platform::Object* led = (this->*c.led).get();
        platform::MeshRenderer* renderer = led ? led->getComponent<platform::MeshRenderer>() : nullptr;
        // Done here as well as in SetBlack, so an LED object that has a renderer but no Ledky
        // still goes dark.
        if (renderer) renderer->setColor(dark);
        ball.*c.ballFlag = false;
        if (Ledky* lamp = led ? led->getComponent<Ledky>() : nullptr) lamp->SetBlack();
    }
    if (platform::Object* at = playerTransform.get()) ball.latestCheckpoint = at->position();
    if (controller::OrvUI* ui = controller::OrvUI::Instance) ui->checkpoint = checkpoint;
    GateGoDown& gate = *branaScript;
    gate.JedDolu();
    // The sequence sets this itself only after its last step, 140 steps by default. Until then the
    // ball, now stripped of its colours, would bring up the missing-crate pictures on rolling back
    // on.
    gate.jeDole = true;
}

void DetekcniDeskaMrize::onTriggerExit(platform::Collider&) {
    object().setPosition(pozice);
    // Entry only ever sets these flags, so this is where a picture goes away once its crate has
    // been fetched.
    for (const BoardColour& c : colours) this->*c.chybi = false;
}

void DetekcniDeskaMrize::onGUI() {
    // Entry can mark colours as missing even when the gate is open or absent, so this check is
    // what keeps their pictures off the screen.
    if (!branaScript || gateOpen()) return;
    platform::Gui& gui = world().gui();
    const float width = static_cast<float>(gui.screenWidth());
    const float height = static_cast<float>(gui.screenHeight());
    const float middle = static_cast<float>(gui.screenWidth() / 2);
    for (const BoardColour* c : drawOrder) {
        if (!(this->*c->chybi)) continue;
        // On a 1000 by 600 screen, column 2 of row 2 starts at x = 500 - 1 = 499 and y = 120. Both
        // sides use the width, so the icon is a square of 100 pixels at any screen shape.
        const platform::ScreenRect place{middle + columnOffsets[c->column - 1] * width,
                                         rowHeights[c->row - 1] * height, iconSide * width, iconSide * width};
        gui.drawTexture(place, this->*c->texture);
    }
}

} // namespace level
