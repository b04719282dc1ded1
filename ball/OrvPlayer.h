// The player component on the ball: contacts, colour flags, rise point, death and rise, saved run.
#pragma once

#include "ball/ColourSet.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Sequence.h"

#include <string_view>

namespace ball {

/// On the ball "aPlayer" (tag "Player"), next to its RigidBody, `movement` and three
/// AudioSources: the crate sound, the level-complete sound and the gem sound, in that order.
///
/// Its trigger contacts drive the level: gems, the eight colour crates (which set a flag, light the
/// colour's LED and move the rise point), checkpoint boxes (which save the run), ghosts, booster
/// winds, ambient and fog changers, the camera's range, deadly ground and the finish, each known
/// by the tag of the touched object. The main camera is the object tagged "MainCamera".
///
/// The saved run lives in the store: the rise point, the run time, the level's scene name, the
/// colour flags and the arming flag "resume". A level scene that starts armed with a run of its
/// own takes it back (position, rise point, colours, time); one that starts unarmed deletes it.
///
/// Scene fields: light1..light6, the eight LED objects (zelenaled ...) and their lit pictures
/// (texturaZelena ...).
class OrvPlayer final : public platform::Component {
public:
    static void describe(platform::FieldList<OrvPlayer>& f);

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    /// Colours the six lights by the skin in the store's "activeshopball"; a skin other than
    /// 1 to 4 leaves them as they are.
    void SetNewBall();
    /// Saves the run at the current rise point and saves the store once; nothing in the menu scene.
    void SaveLevelProgress();
    /// Deletes the saved run: its fourteen keys in their order, then saves the store.
    void ClearResumeData();
    /// Restores an armed saved run of this scene: the ball and its rise point at the saved point,
    /// the saved colours with their LEDs lit.
    void LoadLevelProgress();
    /// Stops the ball: linear and angular velocity to zero.
    void ResetForces();
    /// The death and rise: "Fade" for one frame, then the ball stands still at its rise point with
    /// the light and fog of that point, no wind, and play goes on.
    platform::Sequence DieAndRise();
    /// Five-second fades (smoothed game time) of the ambient light and the fog colour toward
    /// `changeAmbientTo` and `changeFogTo` as they were when the fade began.
    platform::Sequence LerpAmbientColor();
    platform::Sequence LerpFogColor();

    platform::Color changeAmbientTo{0, 0, 0, 0};
    platform::Color changeFogTo{0, 0, 0, 0};
    platform::Color checkpointAmbient{0, 0, 0, 0};
    platform::Color checkpointFog{0, 0, 0, 0};
    platform::Ref<platform::Light> light1;
    platform::Ref<platform::Light> light2;
    platform::Ref<platform::Light> light3;
    platform::Ref<platform::Light> light4;
    platform::Ref<platform::Light> light5;
    platform::Ref<platform::Light> light6;
    /// The rise point: where the ball returns after a death, world position.
    platform::Vec3 latestCheckpoint;
    /// The wind of the booster zone the ball is in, world axes; zero outside boosters.
    platform::Vec3 aktualniVitr;
    platform::ObjectRef zelenaled;
    platform::ObjectRef cervenaled;
    platform::ObjectRef fialovaled;
    platform::ObjectRef zlutaled;
    platform::ObjectRef modraled;
    platform::ObjectRef bilaled;
    platform::ObjectRef azurovaled;
    platform::ObjectRef oranzovaled;
    /// The colour flags: true while the ball carries a crate of that colour.
    bool zelena = false;
    bool cervena = false;
    bool modra = false;
    bool zluta = false;
    bool fialova = false;
    bool bila = false;
    bool azurova = false;
    bool oranzova = false;
    platform::TextureRef texturaAzurova;
    platform::TextureRef texturaBila;
    platform::TextureRef texturaModra;
    platform::TextureRef texturaOranzova;
    platform::TextureRef texturaZelena;
    platform::TextureRef texturaZluta;
    platform::TextureRef texturaCervena;
    platform::TextureRef texturaFialova;
    /// True while the death and rise runs.
    bool dieAndRise = false;

private:
    platform::Ref<platform::AudioSource> bednaAudio;
    platform::Ref<platform::AudioSource> finalAudio;
    platform::Ref<platform::AudioSource> timeAudio;
    bool frame1 = false;

public:
    /// Level time of the saved run before this scene loaded, in seconds.
    float resumeTime = 0.0f;
    /// Deaths (rises begun) and gems picked up since this scene loaded: the run's tally for
    /// anyone watching a play, such as a headless run's summary.
    int deaths = 0;
    int gemsTaken = 0;
    /// Whether the store holds an armed saved run of the running level scene.
    bool savedRunBelongsHere() const;

private:
    void takeAudioSources();
    void storeRiseColours();
    void pickUpCrate(CrateColour colour, platform::Object& crate);
    void lightLed(CrateColour colour);
    void finishLevel();
    void setMainCameraRange(platform::Object& ghost);
    void takeBoosterWind(platform::Object& zone, bool required);
    platform::Sequence fade(bool fog, platform::Color target);
    /// Sets the controller's flow state unless the level is already done.
    void setFlowUnlessDone(const char* state);
};

} // namespace ball
