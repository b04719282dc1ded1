// Our component engine: one running game with its scene, clock, scheduler and services.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GuiPass.h"
#include "engine/core/PhysicsBackend.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSource.h"
#include "platform/Fields.h"
#include "platform/World.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::core {

/// The devices and data an engine runs on; all outlive the engine.
struct EngineDevices {
    platform::Store& store;
    platform::Input& input;
    platform::Log& log;
    platform::Random& random;
    platform::Display& display;
    platform::RenderSettings& render;
    const platform::ComponentRegistry& registry;
    SceneSource& scenes;
    platform::Http& http;
    const platform::Culture& culture;
    const platform::Config& config;
    /// Created by the device layer; the engine owns it.
    std::unique_ptr<PhysicsBackend> physics;
    /// The analytics service; none when null.
    platform::Analytics* analytics = nullptr;
    /// The games service; none when null.
    platform::GamesService* games = nullptr;
    /// The recorded level plays; none when null.
    platform::Replays* replays = nullptr;
};

/// Settings of an engine, with defaults.
struct EngineSettings {
    float fixedDeltaTime = 1.0f / 50.0f;  ///< seconds per physics step
    int maxPhysicsStepsPerFrame = 8;       ///< the rest of a long frame's time is dropped
};

/// Told as scenes change: `leaving` while the old scene still runs (before it is unloaded),
/// `starting` once it is gone and before the new one is built (the store then holds everything
/// the new scene will read). Either may be empty.
struct SceneChangeHooks {
    std::function<void()> leaving;
    std::function<void(const std::string& scene)> starting;
};

/// What a scene's first frame inherits from the frames before it: the clock and the physics
/// time not yet stepped.
struct FrameTiming {
    Clock::State clock;
    double physicsAccumulator = 0.0;
    bool operator==(const FrameTiming&) const = default;
};

/// One running game. Drive it with runFrame(); everything runs on the calling thread.
class Engine final : public platform::World,
                     public platform::ComponentHost,
                     public platform::Scenes,
                     public platform::System,
                     public platform::SoundSettings {
public:
    Engine(EngineDevices devices, EngineSettings settings = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Loads a scene now, replacing the current one. On failure logs the error, keeps the current
    /// scene and returns the message in the result.
    SceneLoad loadSceneNow(std::string_view name);
    /// One frame of `unscaledSeconds`: starts, physics steps, frame steps, timers, sequences,
    /// late steps, the immediate-mode pass, then destroys and a requested scene load.
    void runFrame(float unscaledSeconds);
    /// Whether a frame is running (false between frames, where the device layers act).
    bool inFrame() const { return inFrame_; }
    void setSceneChangeHooks(SceneChangeHooks hooks) { sceneHooks_ = std::move(hooks); }
    /// Called as each physics step begins, before its fixed steps: the world as the frames before
    /// left it, one call per step of game time. Empty: none.
    void setPhysicsStepHook(std::function<void()> beforeStep) { beforePhysicsStep_ = std::move(beforeStep); }
    /// The timing the next frame starts from (also while a frame that loads a scene ends).
    FrameTiming timing() const;
    /// Makes the next frame start from `timing`; call between frames.
    void restoreTiming(const FrameTiming& timing);

    // platform::World
    platform::Time& time() override { return clock_; }
    platform::Store& store() override { return store_; }
    platform::Scenes& scenes() override { return *this; }
    platform::Physics& physics() override { return *physics_; }
    platform::Input& input() override { return input_; }
    platform::Log& log() override { return log_; }
    platform::Random& random() override { return random_; }
    platform::System& system() override { return *this; }
    platform::Http& http() override { return http_; }
    platform::Gui& gui() override { return gui_; }
    platform::Analytics* analytics() override { return analytics_; }
    platform::GamesService* games() override { return games_; }
    platform::Replays* replays() override { return replays_; }
    const platform::Culture& culture() const override { return culture_; }
    const platform::Config& config() const override { return config_; }
    platform::Display& display() override { return display_; }
    platform::RenderSettings& render() override { return render_; }
    platform::SoundSettings& sound() override { return *this; }
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }
    platform::Object* find(std::string_view name) const override;
    platform::Object* findWithTag(std::string_view tag) const override;
    std::vector<platform::Object*> findAllWithTag(std::string_view tag) const override;
    platform::Object* createObject(std::string name, platform::Object* parent = nullptr) override;
    platform::Object* instantiate(const platform::TemplateRef& original, platform::Vec3 position,
                                  platform::Quat rotation) override;
    platform::Object* instantiate(const platform::TemplateRef& original) override;
    void destroy(platform::Object& object, float delaySeconds = 0.0f) override;

    // platform::ComponentHost
    void callbackUnused(platform::Component& component, platform::FrameCallback callback) override;
    void setComponentEnabled(platform::Component& component, bool enabled) override;
    void startSequence(platform::Component& owner, std::string name, platform::Sequence sequence) override;
    void stopSequence(platform::Component& owner, std::string_view name) override;
    void stopAllSequences(platform::Component& owner) override;
    void invokeRepeating(platform::Component& owner, std::string name, float delay, float interval,
                         std::function<void()> operation) override;
    void cancelInvoke(platform::Component& owner, std::string_view name) override;
    bool isInvoking(const platform::Component& owner, std::string_view name) const override;

    // platform::Scenes
    bool load(std::string_view name) override;
    bool load(int index) override;
    const std::string& activeName() const override { return activeName_; }
    int activeIndex() const override { return activeIndex_; }
    int count() const override { return static_cast<int>(sceneSource_.sceneNames().size()); }

    // platform::System
    void quit() override { quitRequested_ = true; }
    bool quitRequested() const override { return quitRequested_; }
    void openUrl(const std::string& url) override;
    /// Where accepted addresses go (the desktop's system opener); without one they are only
    /// recorded, as on the headless device.
    void setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    /// Every address accepted by openUrl, in order.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // For the engine's parts: scene building, physics and the device layers.
    const platform::ComponentRegistry& registry() const { return registry_; }
    /// Where scenes, templates and resource files come from.
    const SceneSource& sceneSource() const { return sceneSource_; }
    /// A new object that gets no callbacks until wake(); for scene and template building.
    SceneObject* createDormant(std::string name, SceneObject* parent);
    /// Makes a dormant tree live and runs awake/onEnable where it is active.
    void wake(SceneObject& root);
    /// Called by SceneObject when a component is attached to it.
    void adopt(ComponentSlot& slot);
    /// Called by SceneObject when its active-in-hierarchy state may have changed.
    void activationChanged(SceneObject& object);
    /// Every live object in creation order.
    std::size_t objectCount() const { return objects_.size(); }
    /// The live root objects, active or not, in scene order (for drawing the widget tree).
    std::vector<platform::Object*> roots() const;
    /// Changes whenever the screen's layout may have: a scene loaded; a screen element (see
    /// ScreenElement) attached, enabled or disabled; an object holding one in its subtree woken,
    /// destroyed, shown, hidden or moved to another parent. The layout is kept until it changes.
    std::uint64_t screenVersion() const { return screenVersion_; }
    /// Called by SceneObject and the engine when the screen's layout may have changed.
    void screenChanged() { ++screenVersion_; }
    std::size_t sequenceCount() const { return scheduler_.sequenceCount(); }
    Clock& clock() { return clock_; }
    /// The immediate-mode UI: the device layer sets its screen, presses its buttons, reads its calls.
    GuiPass& guiPass() { return gui_; }
    /// What an engine part keeps once per engine rather than once per component (the files it has
    /// read, say): made empty on first use, destroyed with the engine.
    template <class T> T& shared() {
        std::shared_ptr<void>& slot = shared_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    void runStarts();
    template <class Call> void forEachRunning(platform::FrameCallback callback, const char* what, Call&& call);
    template <class Call> void guardedCall(ComponentSlot& slot, const char* what, Call&& call);
    void becomeRunning(ComponentSlot& slot);
    void stopRunning(ComponentSlot& slot);
    void destroyDue();
    void destroyNow(SceneObject& object);
    void compact();
    SceneObject* copyTemplate(const platform::TemplateRef& original);
    void unloadScene();
    void switchSceneIfRequested();

    platform::Store& store_;
    platform::Input& input_;
    platform::Log& log_;
    platform::Random& random_;
    platform::Display& display_;
    platform::RenderSettings& render_;
    const platform::ComponentRegistry& registry_;
    SceneSource& sceneSource_;
    platform::Http& http_;
    const platform::Culture& culture_;
    const platform::Config& config_;
    std::unique_ptr<PhysicsBackend> physics_;
    platform::Analytics* analytics_;
    platform::GamesService* games_;
    platform::Replays* replays_;
    EngineSettings settings_;
    Clock clock_;
    Scheduler scheduler_;
    GuiPass gui_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Per frame callback, the components that may have one, in the order they were attached: a
    // component whose base-class callback ran leaves that list before its next pass, so a frame
    // does not visit the thousands of colliders and renderers that have no callbacks at all.
    struct CallbackList {
        std::vector<ComponentSlot*> slots;
        bool stale = false;  ///< some slot found unused since the last pass
    };
    CallbackList& listOf(platform::FrameCallback callback);
    std::array<CallbackList, 4> callbacks_;
    std::vector<ComponentSlot*> startQueue_;
    struct DelayedDestroy {
        platform::ObjectRef object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    bool anyDestroyRequested_ = false;
    bool anyDestroyed_ = false;  ///< objects were destroyed since the last compaction

    std::unique_ptr<ScenePlan> plan_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::string requestedScene_;
    bool quitRequested_ = false;
    float effectsVolume_ = 1.0f;
    std::function<void(const std::string&)> urlOpener_;
    std::vector<std::string> openedUrls_;
    bool inFrame_ = false;
    double physicsAccumulator_ = 0.0;
    std::uint64_t screenVersion_ = 0;
    std::map<std::type_index, std::shared_ptr<void>> shared_;
    SceneChangeHooks sceneHooks_;
    std::function<void()> beforePhysicsStep_;
};

} // namespace engine::core
