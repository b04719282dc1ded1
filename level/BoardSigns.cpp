// Over each shut board, the crate pictures of the colours it demands: dim until the ball carries them.
#include "level/BoardSigns.h"

#include "level/DetekcniDeskaMrize.h"
#include "platform/Render.h"
#include "platform/World.h"

#include <string>

namespace level {

namespace {
constexpr platform::Color lit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color dim{0.28f, 0.28f, 0.3f, 1.0f};
} // namespace

void BoardSigns::start() {
    signs_.clear();
    if (icon.empty()) return;
    for (platform::Object* board : world().findAllWithTag("detekcnideska")) {
        DetekcniDeskaMrize* desk = board->getComponent<DetekcniDeskaMrize>();
        if (!desk || !desk->branaCoseOtevira.get()) continue;
        std::vector<ball::CrateColour> wanted;
        for (ball::CrateColour colour : ball::savedOrder) {
            if (desk->demands(colour)) wanted.push_back(colour);
        }
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            platform::Object* copy = world().instantiate(icon, board->position(), platform::Quat{});
            if (!copy) return;
            if (auto* mesh = copy->getComponentInChildren<platform::MeshRenderer>()) {
                mesh->setTexture(platform::TextureRef{"bedna" + std::string(ball::colourInfo(wanted[i]).key)});
            }
            signs_.push_back({desk, platform::ObjectRef(copy), wanted[i], static_cast<int>(i), static_cast<int>(wanted.size())});
        }
    }
}

void BoardSigns::update() {
    const platform::Object* camera = world().findWithTag("MainCamera");
    const platform::Object* ballObject = world().find("aPlayer");
    const ball::OrvPlayer* player = ballObject ? ballObject->getComponent<ball::OrvPlayer>() : nullptr;
    for (const Sign& sign : signs_) {
        platform::Object* copy = sign.icon.get();
        const DetekcniDeskaMrize* board = sign.board.get();
        if (!copy) continue;
        const bool shown = board && !board->gateOpen();
        if (copy->activeSelf() != shown) copy->setActive(shown);
        if (!shown) continue;
        const platform::Vec3 centre = board->object().position() + platform::Vec3{0.0f, height, 0.0f};
        platform::Vec3 toCamera = camera ? camera->position() - centre : platform::Vec3::forward();
        toCamera.y = 0.0f;
        const platform::Quat facing = platform::Quat::lookRotation(toCamera);
        // Side by side across the camera's view, centred over the board.
        const float along = (static_cast<float>(sign.slot) - 0.5f * static_cast<float>(sign.slots - 1)) * spacing;
        copy->setPosition(centre + facing * platform::Vec3{along, 0.0f, 0.0f});
        // A box's face towards its forward shows its picture turned half round: rolled over, the
        // picture stands upright to the camera (a symbol's triangle points up, as on screen).
        copy->setRotation(facing * platform::Quat::angleAxis(180.0f, platform::Vec3::forward()));
        const bool carried = player && player->*ball::colourInfo(sign.colour).flag;
        if (auto* mesh = copy->getComponentInChildren<platform::MeshRenderer>()) mesh->setColor(carried ? lit : dim);
    }
}

} // namespace level
