// The player component on the ball: contacts, colour flags, rise point, death and rise, saved run.
#include "ball/OrvPlayer.h"

#include "ball/AmbientChanger.h"
#include "ball/Booster.h"
#include "ball/CameraSetRenderDistance.h"
#include "controller/LevelIdentity.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "controller/StoredRecords.h"
#include "platform/Physics.h"
#include "platform/World.h"

#include <algorithm>
#include <array>

namespace ball {

namespace {

// Gems, crates and "time" objects vanish this long (game time) after the touch.
constexpr float pickupVanishSeconds = 0.1f;
// A crate's rise point lies this far above it.
constexpr platform::Vec3 crateRiseLift{0.0f, 2.0f, 0.0f};
// The yellow crate of this name gives its colour without moving the rise point.
constexpr std::string_view riseKeepingYellowCrate = "BednaZlutaX";
constexpr float fadeSeconds = 5.0f;

struct SkinLight {
    std::int32_t skin;
    platform::Color colour;
};
constexpr std::array<SkinLight, 4> skinLights = {{{1, {1.0f, 0.435f, 0.0f, 1.0f}},
                                                 {2, {0.0f, 0.278f, 1.0f, 1.0f}},
                                                 {3, {0.0f, 0.627f, 1.0f, 1.0f}},
                                                 {4, {0.243f, 1.0f, 0.0f, 1.0f}}}};

} // namespace

void OrvPlayer::describe(platform::FieldList<OrvPlayer>& f) {
    f.field("light1", &OrvPlayer::light1)
        .field("light2", &OrvPlayer::light2)
        .field("light3", &OrvPlayer::light3)
        .field("light4", &OrvPlayer::light4)
        .field("light5", &OrvPlayer::light5)
        .field("light6", &OrvPlayer::light6)
        .field("zelenaled", &OrvPlayer::zelenaled)
        .field("cervenaled", &OrvPlayer::cervenaled)
        .field("fialovaled", &OrvPlayer::fialovaled)
        .field("zlutaled", &OrvPlayer::zlutaled)
        .field("modraled", &OrvPlayer::modraled)
        .field("bilaled", &OrvPlayer::bilaled)
        .field("azurovaled", &OrvPlayer::azurovaled)
        .field("oranzovaled", &OrvPlayer::oranzovaled)
        .field("texturaAzurova", &OrvPlayer::texturaAzurova)
        .field("texturaBila", &OrvPlayer::texturaBila)
        .field("texturaModra", &OrvPlayer::texturaModra)
        .field("texturaOranzova", &OrvPlayer::texturaOranzova)
        .field("texturaZelena", &OrvPlayer::texturaZelena)
        .field("texturaZluta", &OrvPlayer::texturaZluta)
        .field("texturaCervena", &OrvPlayer::texturaCervena)
        .field("texturaFialova", &OrvPlayer::texturaFialova);
}

void OrvPlayer::start() {
    frame1 = false;
    latestCheckpoint = object().position();
    storeRiseColours();
    if (controller::OrvUI* ui = controller::OrvUI::Instance) ui->checkpoint = 1;
    takeAudioSources();
    SetNewBall();
    const std::string& scene = world().scenes().activeName();
    world().log().info(scene);
    platform::Store& store = world().store();
    // The practice course leaves the saved run as it found it: it neither clears nor takes it.
    const bool keepsRun = controller::inMenuScene(world()) || controller::inPracticeCourse(world());
    if (!keepsRun && store.getInt(controller::keys::resume) == 0) {
        world().log().info("clearresumedara");
        ClearResumeData();
    }
    if (!keepsRun && store.getInt(controller::keys::resume) == 1) {
        world().log().info("loadlevelprogress");
        LoadLevelProgress();
    }
    // Only a run that this scene takes back carries its time over: the time of another level's
    // run would otherwise count in this level's run and completion time.
    resumeTime = savedRunBelongsHere() ? controller::storedRunTime(store) : 0.0f;
}

void OrvPlayer::update() {
    // Once more in the first frame, after every component's start: the LEDs darken themselves
    // when they start, and a resumed run lights its colours again.
    if (frame1) return;
    LoadLevelProgress();
    frame1 = true;
}

void OrvPlayer::takeAudioSources() {
    std::array<platform::AudioSource*, 3> found{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < object().componentCount() && next < found.size(); ++i) {
        if (auto* source = dynamic_cast<platform::AudioSource*>(object().component(i))) found[next++] = source;
    }
    bednaAudio = found[0];
    finalAudio = found[1];
    timeAudio = found[2];
}

void OrvPlayer::storeRiseColours() {
    checkpointAmbient = world().render().ambientLight();
    checkpointFog = world().render().fogColor();
}

void OrvPlayer::SetNewBall() {
    const std::int32_t skin = world().store().getInt(controller::keys::activeShopBall, 1);
    const auto row = std::find_if(skinLights.begin(), skinLights.end(), [&](const SkinLight& l) { return l.skin == skin; });
    if (row == skinLights.end()) return;
    for (const platform::Ref<platform::Light>* light : {&light1, &light2, &light3, &light4, &light5, &light6}) {
        if (platform::Light* l = light->get()) l->setColor(row->colour);
    }
}

void OrvPlayer::SaveLevelProgress() {
    if (controller::inMenuScene(world()) || controller::inPracticeCourse(world())) return;
    platform::Store& store = world().store();
    store.setFloat(controller::keys::checkpointX, latestCheckpoint.x);
    store.setFloat(controller::keys::checkpointY, latestCheckpoint.y);
    store.setFloat(controller::keys::checkpointZ, latestCheckpoint.z);
    const float sinceLoad = world().time().timeSinceLevelLoad();
    const platform::Culture& culture = world().culture();
    world().log().info("Resumetime:" + culture.formatFloat(sinceLoad) + " / res:" + culture.formatFloat(resumeTime));
    store.setFloat(controller::keys::runTime, sinceLoad + resumeTime);
    store.setString(controller::keys::resumeLevelName, world().scenes().activeName());
    for (CrateColour colour : savedOrder) {
        const ColourInfo& info = colourInfo(colour);
        store.setInt(info.key, this->*info.flag ? 1 : 0);
    }
    store.setInt(controller::keys::resume, 1);
    store.save();
}

void OrvPlayer::ClearResumeData() {
    if (controller::inPracticeCourse(world())) return;
    platform::Store& store = world().store();
    for (std::string_view key : controller::keys::savedRun) store.deleteKey(key);
    store.save();
}

bool OrvPlayer::savedRunBelongsHere() const {
    const platform::Store& store = world().store();
    return !controller::inMenuScene(world()) && store.getInt(controller::keys::resume) != 0 &&
           store.getString(controller::keys::resumeLevelName) == world().scenes().activeName();
}

void OrvPlayer::LoadLevelProgress() {
    if (!savedRunBelongsHere()) return;
    world().log().info("Loading");
    ResetForces();
    const platform::Store& store = world().store();
    const platform::Vec3 saved{store.getFloat(controller::keys::checkpointX), store.getFloat(controller::keys::checkpointY),
                               store.getFloat(controller::keys::checkpointZ)};
    object().setPosition(saved);
    // The rise point goes with the ball: a death right after continuing must not throw the
    // player back to the level's start, past every checkpoint reached before.
    latestCheckpoint = saved;
    for (CrateColour colour : resumeOrder) {
        const ColourInfo& info = colourInfo(colour);
        if (store.getInt(info.key) != 1) continue;
        this->*info.flag = true;
        if (colour == CrateColour::Zelena) {
            if (!zelenaled) world().log().info("nemam zelenou ref!!!!!");
            world().log().info("NASTAV zelenou ref!!!!!");
        }
        lightLed(colour);
    }
}

void OrvPlayer::ResetForces() {
    // Looked up each time: the controller's fade-in can call this before the ball has started.
    platform::RigidBody* body = object().getComponent<platform::RigidBody>();
    if (!body) return;
    body->setVelocity({});
    body->setAngularVelocity({});
}

void OrvPlayer::lightLed(CrateColour colour) {
    const ColourInfo& info = colourInfo(colour);
    platform::Object* led = (this->*info.led).get();
    if (!led) {
        world().log().error("OrvPlayer: no LED object set for \"" + std::string(info.key) + "\"");
        return;
    }
    platform::MeshRenderer* renderer = led->getComponent<platform::MeshRenderer>();
    if (!renderer) return;
    if (info.ledColour) renderer->setColor(*info.ledColour);
    renderer->setTexture(this->*info.texture);
}

void OrvPlayer::onTriggerEnter(platform::Collider& other) {
    platform::Object& target = other.object();
    const std::string tag = target.tag();
    platform::World& w = world();
    if (tag == "resumebox") {
        latestCheckpoint = target.position();
        w.log().info("Resumebox" + target.name() + " - " + tag);
        SaveLevelProgress();
        w.destroy(target);
    }
    if (tag == "ambientchanger") {
        if (const AmbientChanger* changer = target.getComponent<AmbientChanger>()) {
            changeAmbientTo = changer->newAmbientColor;
            changeFogTo = changer->newFogColor;
            startSequence("LerpAmbientColor", LerpAmbientColor());
            startSequence("LerpFogColor", LerpFogColor());
        } else {
            w.log().error("ambient changer \"" + target.name() + "\" has no AmbientChanger");
        }
    }
    if (tag == "camerarangeghost") {
        w.log().info("camer range");
        setMainCameraRange(target);
    }
    if (tag == "diamond") {
        ++gemsTaken;
        // A practice gem is only shown: it adds nothing to the gems the shop counts.
        controller::OrvUI* ui = controller::OrvUI::Instance;
        if (ui && !controller::inPracticeCourse(w)) ui->AddGem();
        if (platform::AudioSource* gem = timeAudio.get()) gem->play();
        w.destroy(target, pickupVanishSeconds);
    }
    if (tag == "sentry") w.destroy(target);
    if (tag == "time") w.destroy(target, pickupVanishSeconds);
    if (tag == "boosterzona") takeBoosterWind(target, true);
    if (tag == "boosterflat") takeBoosterWind(target, false);
    for (CrateColour colour : contactOrder) {
        if (tag == colourInfo(colour).crateTag) pickUpCrate(colour, target);
    }
    if (tag == "ghost") {
        latestCheckpoint = target.position();
        storeRiseColours();
    }
    if (tag == "levelcompleted") finishLevel();
    if (tag == "deathground" && !dieAndRise) startSequence("DieAndRise", DieAndRise());
}

void OrvPlayer::onTriggerExit(platform::Collider& other) {
    if (other.object().tag() == "boosterzona") aktualniVitr = {};
}

void OrvPlayer::setMainCameraRange(platform::Object& ghost) {
    const CameraSetRenderDistance* range = ghost.getComponent<CameraSetRenderDistance>();
    if (!range) return;
    platform::Object* cameraObject = world().findWithTag("MainCamera");
    platform::Camera* camera = cameraObject ? cameraObject->getComponent<platform::Camera>() : nullptr;
    if (camera) camera->setFarClip(static_cast<float>(range->cameraRange));
}

void OrvPlayer::takeBoosterWind(platform::Object& zone, bool required) {
    world().log().info(zone.name());
    if (const Booster* booster = zone.getComponent<Booster>()) {
        aktualniVitr = booster->vitr;
    } else if (required) {
        world().log().error("booster zone \"" + zone.name() + "\" has no Booster");
    }
}

void OrvPlayer::pickUpCrate(CrateColour colour, platform::Object& crate) {
    const platform::Vec3 at = crate.position();
    const bool keepsRisePoint = colour == CrateColour::Zluta && crate.name() == riseKeepingYellowCrate;
    if (!keepsRisePoint) latestCheckpoint = at + crateRiseLift;
    // The red crate takes the light and fog only once it has set its own rise point, below.
    if (colour != CrateColour::Cervena) storeRiseColours();
    platform::AudioSource* crateSound = bednaAudio.get();
    if (crateSound && !crateSound->isPlaying()) crateSound->play();
    this->*colourInfo(colour).flag = true;
    world().destroy(crate, pickupVanishSeconds);
    lightLed(colour);
    if (colour == CrateColour::Cervena) {
        latestCheckpoint = at;
        storeRiseColours();
    }
}

void OrvPlayer::finishLevel() {
    platform::AudioSource* crateSound = bednaAudio.get();
    const bool crateSoundPlaying = crateSound && crateSound->isPlaying();
    if (platform::AudioSource* levelSound = finalAudio.get(); levelSound && !crateSoundPlaying) levelSound->play();
    if (platform::Analytics* analytics = world().analytics()) analytics->levelComplete(world().scenes().activeName());
    if (controller::OrvUI* ui = controller::OrvUI::Instance) ui->LevelCompleted();
}

// A death on the finish (a deadly volume overlapping it) still rises the ball, but a completed level
// stays completed: the rise must not hand the flow back to play, or the level would finish twice.
void OrvPlayer::setFlowUnlessDone(const char* state) {
    controller::OrvUI* ui = controller::OrvUI::Instance;
    if (ui && ui->gameState != "leveldone") ui->gameState = state;
}

platform::Sequence OrvPlayer::DieAndRise() {
    dieAndRise = true;
    ++deaths;
    setFlowUnlessDone("Fade");
    co_await platform::NextFrame{};
    aktualniVitr = {};
    world().render().setAmbientLight(checkpointAmbient);
    world().render().setFogColor(checkpointFog);
    ResetForces();
    object().setPosition(latestCheckpoint);
    dieAndRise = false;
    ResetForces();
    setFlowUnlessDone("Playing");
}

platform::Sequence OrvPlayer::LerpAmbientColor() { return fade(false, changeAmbientTo); }

platform::Sequence OrvPlayer::LerpFogColor() { return fade(true, changeFogTo); }

platform::Sequence OrvPlayer::fade(bool fog, platform::Color target) {
    platform::RenderSettings& render = world().render();
    const platform::Color from = fog ? render.fogColor() : render.ambientLight();
    float t = 0.0f;
    while (t < 1.0f) {
        t += world().time().smoothDeltaTime() / fadeSeconds;
        // The last step lands on the target itself, not a rounding away from it.
        const platform::Color now = t >= 1.0f ? target : platform::Color::lerp(from, target, std::clamp(t, 0.0f, 1.0f));
        if (fog) {
            render.setFogColor(now);
        } else {
            render.setAmbientLight(now);
        }
        co_await platform::NextFrame{};
    }
}

} // namespace ball
