// The see-through ball that rolls the player's quickest finished run of the level beside them.
#include "ball/BestRunGhost.h"

#include "ball/OrvPlayer.h"
#include "controller/LevelIdentity.h"
#include "controller/StoreKeys.h"
#include "platform/Render.h"
#include "platform/Replays.h"
#include "platform/Time.h"

#include <cmath>

namespace ball {

namespace {

constexpr float degreesPerRadian = 57.2957795f;

} // namespace

bool BestRunGhost::shown(const platform::Store& store) { return store.getInt(controller::keys::bestRunGhost, 1) != 0; }

void BestRunGhost::choose(platform::Store& store, bool on) { store.setInt(controller::keys::bestRunGhost, on ? 1 : 0); }

platform::Vec3 BestRunGhost::pointAt(const std::vector<platform::Vec3>& path, double steps) {
    if (path.empty()) return {};
    if (!(steps > 0.0)) return path.front();
    const double whole = std::floor(steps);
    if (whole >= static_cast<double>(path.size() - 1)) return path.back();
    const auto at = static_cast<std::size_t>(whole);
    return platform::Vec3::lerp(path[at], path[at + 1], static_cast<float>(steps - whole));
}

void BestRunGhost::start() {
    platform::World& w = world();
    const OrvPlayer* player = object().getComponent<OrvPlayer>();
    // Only the levels are recorded, so only they can have a best run.
    const std::string& scene = w.scenes().activeName();
    if (!controller::parseLevelName(scene) || !shown(w.store()) || !w.replays()) return;
    if (player && player->savedRunBelongsHere()) return;
    path_ = w.replays()->bestRunPath(scene);
    if (!path_.empty()) makeGhost();
}

void BestRunGhost::makeGhost() {
    if (look.name.empty()) return;
    platform::Object* ghost = world().instantiate(look, path_.front(), platform::Quat::identity());
    if (!ghost) return;
    ghost->setName(objectName);
    // The player's own ball, only paler: its texture, so that it reads as the same ball rolling.
    auto* drawn = ghost->getComponent<platform::MeshRenderer>();
    const auto* own = object().getComponent<platform::MeshRenderer>();
    if (drawn && own) drawn->setTexture(own->texture());
    const platform::Vec3 scale = object().lossyScale();
    ghost->setLocalScale(scale);
    radius_ = 0.5f * scale.x;
    ghost_ = ghost;
}

void BestRunGhost::update() {
    platform::Object* ghost = ghost_.get();
    if (!ghost) return;
    const platform::Time& time = world().time();
    const double steps = static_cast<double>(time.timeSinceLevelLoad()) / static_cast<double>(time.fixedDeltaTime());
    roll(*ghost, pointAt(path_, steps));
}

// Turns the twin as a ball rolling that way on level ground turns, so its stripes move as the
// player's own do.
void BestRunGhost::roll(platform::Object& ghost, platform::Vec3 to) {
    const platform::Vec3 moved = to - ghost.position();
    ghost.setPosition(to);
    const platform::Vec3 axis = platform::Vec3::up().cross(moved);
    const float along = axis.length();
    if (along < 1e-5f || radius_ <= 0.0f) return;
    ghost.setRotation(platform::Quat::angleAxis(along / radius_ * degreesPerRadian, axis * (1.0f / along)) * ghost.rotation());
}

void BestRunGhost::onDestroy() {
    if (platform::Object* ghost = ghost_.get()) world().destroy(*ghost);
}

} // namespace ball
