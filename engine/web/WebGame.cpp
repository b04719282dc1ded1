// The real game in a browser page.
#include "engine/web/WebGame.h"

#include "engine/web/DeviceMotion.h"
#include "platform/Component.h"
#include "platform/Ui.h"

#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

extern "C" void orvball_link_sdl_helpers();

namespace engine::web {

namespace {

// The canvas starts at the size the desktop window opens with; the page scales it to fit.
constexpr int canvasWidth = 1280;
constexpr int canvasHeight = 720;

std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonVec(platform::Vec3 v) {
    std::ostringstream out;
    out << '[' << v.x << ',' << v.y << ',' << v.z << ']';
    return out.str();
}

EM_JS(char*, queryText, (), {
    var text = window.location.search || "";
    var length = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(length);
    stringToUTF8(text, buffer, length);
    return buffer;
});

} // namespace

std::string WebGame::pageQuery() {
    char* raw = queryText();
    std::string query(raw);
    std::free(raw);
    return query;
}

void WebGame::refuse(const std::string& error) {
    EM_ASM({ Module["orvballError"] = UTF8ToString($0); }, error.c_str());
}

void WebGame::launch(runtime::GameHooks hooks, const PageOptions& page, runtime::SessionOptions build) {
    // Lives as long as the page: the browser's frame loop owns it once the save folder is loaded.
    new WebGame(std::move(hooks), page, std::move(build));
}

WebGame::WebGame(runtime::GameHooks hooks, const PageOptions& page, runtime::SessionOptions build)
    : hooks_(std::move(hooks)),
      options_(std::move(build)),
      // The save's name was checked to be a plain name: it maps to one folder of the store.
      sync_("/save/" + page.save, [this](const std::string& error) { saveFolderLoaded(error); }) {
    if (!page.scene.empty()) options_.scene = page.scene;
    options_.autopilot = page.autopilot;
    speed_ = page.speed;
    options_.save = std::filesystem::path(sync_.mountPoint()) / "save.db";
    orvball_link_sdl_helpers();
    EM_ASM({ Module["orvballGame"] = $0; }, this);
}

void WebGame::saveFolderLoaded(const std::string& error) {
    if (!error.empty()) std::cerr << "orvball: the browser's save store could not be read (" << error << "); starting afresh\n";
    const std::string failed = open();
    if (!failed.empty()) {
        fail(failed);
        return;
    }
    lastFrameMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg([](void* self) { static_cast<WebGame*>(self)->frame(); }, this, 0, EM_FALSE);
}

std::string WebGame::open() {
    log_ = std::make_unique<core::StreamLog>(std::cerr, options_.save.parent_path() / "orvball.log");
    std::string error;
    window_ = desktop::DesktopWindow::open("orvball", canvasWidth, canvasHeight, error);
    if (!window_) return "web: " + error;
    renderer_ = desktop::SceneRenderer::create(window_->shaderHeader(), error);
    if (!renderer_) return "web: " + error;
    content_ = runtime::GameContent::open(options_.assets, hooks_, error);
    if (!content_) return error;
    return startSession(std::nullopt, options_.scene);
}

std::string WebGame::startSession(std::optional<std::int64_t> watch, const std::string& scene) {
    runtime::SessionOptions options = options_;
    options.scene = scene;
    std::string error;
    // The page's lock keeps other tabs off this save; the store is write-tested as on the desktop.
    plan_ = desktop::planSession(options, watch, *log_, error);
    if (!plan_->save.store) return error;
    game_ = std::make_unique<desktop::DesktopGame>(*window_, *renderer_, *log_, std::move(plan_->save), content_->registry(),
                                                   content_->scenes(), hooks_);
    watching_ = plan_->watched.has_value();
    stepped_ = false;
    if (watching_) {
        game_->session().playBack(std::move(*plan_->watched));
    } else {
        game_->session().localReplays().watchWith([this] { game_->engine().quit(); });
        game_->session().afterEachSave([this] { sync_.writeBack(); });
    }
    // The session has logged why, on the console and in the save's log.
    return game_->session().start(plan_->playing) ? std::string{}
                                                  : "the first scene \"" + plan_->playing.scene + "\" could not start";
}

// As in the desktop window: a replay asked for from the menu plays on the page, then the game
// goes on in the scene it was asked from. False when the session ended for good (its Quit).
bool WebGame::nextSession() {
    std::optional<std::int64_t> asked;
    if (!watching_) {
        asked = game_->session().localReplays().watchAsked();
        if (!asked) return false;
        backTo_ = game_->engine().activeName();
    }
    // The session ends here, its store written.
    game_.reset();
    sync_.writeBack();
    std::string error = startSession(asked, backTo_);
    if (!error.empty() && asked) {
        // A replay that cannot be played leaves the player in the game.
        log_->error(error);
        error = startSession(std::nullopt, backTo_);
    }
    if (!error.empty()) fail(error);
    return true;
}

void WebGame::fail(const std::string& error) {
    error_ = error;
    std::cerr << "orvball: " << error << '\n';
    game_.reset();
}

void WebGame::frame() {
    const double now = emscripten_get_now();
    const double seconds = (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    if (!game_) return;
    constexpr double fixedFrame = 1.0 / 60.0;
    // A session's first frame is the device's own, which sizes the UI the replay's presses land on.
    for (int skipped = 1; stepped_ && skipped < speed_ && !game_->engine().quitRequested(); ++skipped) {
        game_->session().frame(static_cast<float>(fixedFrame));
    }
    if (!game_->step(speed_ > 0 ? fixedFrame : seconds) || game_->engine().quitRequested() ||
        game_->session().replays().playbackOver()) {
        if (nextSession()) return;
        // A page cannot close itself; the game ends and the page says so.
        pageHidden();
        emscripten_cancel_main_loop();
        fail("the game has ended");
        return;
    }
    stepped_ = true;
    ++frames_;
}

std::string WebGame::status() {
    std::ostringstream out;
    out << "{\"saves\":" << sync_.saves() << ",\"durableSaves\":" << sync_.durableSaves() << ",\"frames\":" << frames_;
    if (!error_.empty()) return out.str() + ",\"state\":\"error\",\"error\":" + jsonText(error_) + "}";
    if (!game_) return out.str() + ",\"state\":\"loading\"}";
    runtime::GameSession& session = game_->session();
    out << ",\"scene\":" << jsonText(session.engine().activeName()) << ",\"state\":" << jsonText(session.flowState())
        << ",\"watching\":" << (watching_ ? "true" : "false")
        << ",\"tilt\":" << jsonVec(game_->input().acceleration()) << ",\"widgets\":[";
    int width = 0, height = 0;
    window_->windowSize(width, height);
    bool first = true;
    for (const ui::PlacedWidget& placed : ui::layoutScreen(session.engine().roots(), width, height)) {
        const bool pressable = dynamic_cast<platform::Button*>(placed.component) ||
                               dynamic_cast<platform::Toggle*>(placed.component);
        if (!pressable) continue;
        const platform::ScreenRect& r = placed.rect;
        out << (first ? "" : ",") << "{\"name\":" << jsonText(placed.component->object().name()) << ",\"x\":" << r.x
            << ",\"y\":" << r.y << ",\"w\":" << r.width << ",\"h\":" << r.height << '}';
        first = false;
    }
    out << "]}";
    return out.str();
}

bool WebGame::press(const std::string& name) { return game_ && game_->session().pressWidget(name); }

std::string WebGame::position(const std::string& name) {
    if (!game_) return "null";
    const platform::Object* object = game_->engine().find(name);
    return object ? jsonVec(object->position()) : "null";
}

std::int32_t WebGame::storedInt(const std::string& key, std::int32_t fallback) {
    return game_ ? game_->session().store().getInt(key, fallback) : fallback;
}

void WebGame::pageHidden() {
    if (!game_) return;
    if (hooks_.keepProgress) hooks_.keepProgress(game_->engine());
    // Writes that wait for the next save (settings, the menu's choices) are kept too.
    game_->session().store().save();
    sync_.writeBack();
}

void WebGame::deviceMotion(platform::Vec3 a, int orientationDegrees) {
    if (game_) game_->input().setAccelerometer(tiltFromMotion(a, orientationDegrees));
}

} // namespace engine::web
