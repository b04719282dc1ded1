// The running game as components see it: objects of the scene and the engine's services.
#pragma once

#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Config.h"
#include "platform/Culture.h"
#include "platform/Display.h"
#include "platform/GamesService.h"
#include "platform/Gui.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "platform/System.h"
#include "platform/Time.h"

#include "platform/Replays.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One running game: the current scene's objects plus the services. Reached from any component
/// through Component::world(); lives as long as the engine; all calls on the game thread.
class World {
public:
    virtual ~World() = default;

    virtual Time& time() = 0;
    virtual Store& store() = 0;
    virtual Scenes& scenes() = 0;
    virtual Physics& physics() = 0;
    virtual Input& input() = 0;
    virtual Log& log() = 0;
    virtual Random& random() = 0;
    virtual System& system() = 0;
    /// The screen: v-sync, frame rate, quality level and sleep.
    virtual Display& display() = 0;
    /// Ambient light and fog of the drawn scene.
    virtual RenderSettings& render() = 0;
    /// The loudness of the sound effects.
    virtual SoundSettings& sound() = 0;
    /// HTTP GET requests that complete in the background.
    virtual Http& http() = 0;
    /// The immediate-mode UI of the current frame; use it only from Component::onGUI.
    virtual Gui& gui() = 0;
    /// The analytics service, or nullptr when the device has none.
    virtual Analytics* analytics() = 0;
    /// The games service (profile, achievements, leaderboards), or nullptr when the device has none.
    virtual GamesService* games() = 0;
    /// The recorded level plays, or nullptr when the device keeps none.
    virtual Replays* replays() { return nullptr; }
    /// The device's number culture, for float and integer text.
    virtual const Culture& culture() const = 0;
    /// The build configuration (service addresses).
    virtual const Config& config() const = 0;

    /// The first active object with this name, in scene order; nullptr when none.
    virtual Object* find(std::string_view name) const = 0;
    /// The first active object with this tag, in scene order; nullptr when none.
    virtual Object* findWithTag(std::string_view tag) const = 0;
    /// Every active object with this tag, in scene order.
    virtual std::vector<Object*> findAllWithTag(std::string_view tag) const = 0;

    /// A new empty active object at the world origin, a root or under `parent`.
    virtual Object* createObject(std::string name, Object* parent = nullptr) = 0;
    /// An active copy of a template (of this scene or of the build's shared templates) placed at
    /// `position` and `rotation`; its components are created and shown at once and start before
    /// their first frame. nullptr (and an error line) when no template has that name.
    virtual Object* instantiate(const TemplateRef& original, Vec3 position, Quat rotation) = 0;
    /// The same, placed where the template says.
    virtual Object* instantiate(const TemplateRef& original) = 0;
    /// Destroys the object and its children at the end of this frame, or once `delaySeconds` of
    /// game time have passed. Handles to it expire then.
    virtual void destroy(Object& object, float delaySeconds = 0.0f) = 0;
};

} // namespace platform
