// The real game in a browser page: the desktop's SDL and GL devices on WebGL 2, the browser's
// animation frame as the frame loop, device motion as tilt, the save kept in IndexedDB.
#pragma once

#include "engine/core/StreamLog.h"
#include "engine/desktop/DesktopGame.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/SessionPlan.h"
#include "engine/runtime/GameContent.h"
#include "engine/runtime/GameHooks.h"
#include "engine/runtime/GameSession.h"
#include "engine/web/PageOptions.h"
#include "engine/web/SaveSync.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine::web {

/// One game in the page, from the load of its save folder to the page's end. launch() makes it
/// and hands it to the browser's frame loop, which owns it from then on. The page reaches it
/// through the functions of WebBridge.cpp.
class WebGame {
public:
    /// Loads the save folder, then opens the canvas, the assets and the scene that `page` asks
    /// for (`build` gives the assets folder, the first scene when the page names none, and the
    /// build's addresses), and plays a frame per animation frame. A failure is one line on the
    /// console and in the page's status.
    static void launch(runtime::GameHooks hooks, const PageOptions& page, runtime::SessionOptions build);
    /// The page address's query string ("?scene=..."), or "".
    static std::string pageQuery();
    /// Tells the page that no game starts, with one line saying why (its status is "error").
    static void refuse(const std::string& error);

    /// The page's view of the game, one JSON object: "scene", "state" (the flow state, or
    /// "loading", or "error" with "error"), "frames", "saves" and "durableSaves" (see SaveSync),
    /// "tilt" (the device's tilt in g), "watching" (a replay plays) and "widgets" (each shown Button and Toggle: "name", "x",
    /// "y", "w", "h" in CSS pixels of the canvas).
    std::string status();
    /// Presses the shown Button or Toggle named `name` between frames, as a tap would.
    bool press(const std::string& name);
    /// Where the object named `name` is, "[x,y,z]" in world units, or "null".
    std::string position(const std::string& name);
    /// An integer of the save store, or `fallback`.
    std::int32_t storedInt(const std::string& key, std::int32_t fallback);
    /// The page was hidden or is going away (a phone browser rarely closes a page cleanly): the
    /// game keeps what a player would lose, as when it quits, and the save goes to IndexedDB.
    void pageHidden();
    /// Keeps `text` until the next reply, for the page to copy out of memory.
    const char* reply(std::string text) {
        reply_ = std::move(text);
        return reply_.c_str();
    }
    /// A device-motion reading (see tiltFromMotion).
    void deviceMotion(platform::Vec3 accelerationIncludingGravity, int orientationDegrees);

private:
    WebGame(runtime::GameHooks hooks, const PageOptions& page, runtime::SessionOptions build);
    void saveFolderLoaded(const std::string& error);
    std::string open();
    std::string startSession(std::optional<std::int64_t> watch, const std::string& scene);
    bool nextSession();
    void frame();
    void fail(const std::string& error);

    runtime::GameHooks hooks_;
    runtime::SessionOptions options_;
    int speed_ = 0;
    SaveSync sync_;
    std::unique_ptr<core::StreamLog> log_;
    std::unique_ptr<desktop::DesktopWindow> window_;
    std::unique_ptr<desktop::SceneRenderer> renderer_;
    std::unique_ptr<runtime::GameContent> content_;
    std::unique_ptr<desktop::SessionPlan> plan_;  ///< outlives the session on it
    std::unique_ptr<desktop::DesktopGame> game_;
    bool watching_ = false;
    bool stepped_ = false;
    std::string backTo_;
    std::optional<platform::Vec3> tilt_;
    std::string error_;
    std::string reply_;
    double lastFrameMs_ = 0.0;
    std::uint64_t frames_ = 0;
};

} // namespace engine::web
