// The real game in a desktop window.
#include "engine/desktop/DesktopGame.h"

#include "engine/desktop/GraphicsMemory.h"
#include "engine/desktop/Screenshot.h"

#include <SDL.h>

#include <algorithm>

namespace engine::desktop {

namespace {

/// Escape, a phone's back key, or a pad's B or Back: what leaves a replay being watched.
bool stopsWatching(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat)
        return event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK;
    return event.type == SDL_CONTROLLERBUTTONDOWN &&
           (event.cbutton.button == SDL_CONTROLLER_BUTTON_B || event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK);
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

DesktopGame::DesktopGame(DesktopWindow& window, SceneRenderer& renderer, platform::Log& log,
                         store::SessionSave save, const platform::ComponentRegistry& registry,
                         core::SceneSource& scenes, runtime::GameHooks hooks, BakedFonts fonts)
    : window_(window),
      renderer_(renderer),
      log_(log),
      input_(controls_, hooks.restTiltY),
      display_(window, queryGraphicsMemory()),
      overlay_(window, log, std::move(fonts)),
      textures_(scenes, log),
      painter_(overlay_.widgetFont(), textures_),
      sound_(scenes, log),
      session_(log, registry, scenes, std::move(hooks),
               runtime::SessionDevices{input_, display_, controls_,
                                       [this](std::optional<platform::Vec3> tilt) { input_.overrideTilt(tilt); },
                                       std::nullopt, std::nullopt},
               std::move(save)) {
    textures_.drawSetOf(session_.render());
    // The engine has already refused anything but http and https; SDL hands the address to the
    // system's opener without a shell.
    engine().setUrlOpener([this](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) log_.error("could not open \"" + url + "\": " + SDL_GetError());
    });
}

DesktopGame::~DesktopGame() {
    presenter_.reset();
    // The renderer outlives this game; the next one may draw straight to the window.
    renderer_.keepScenesOffWindow(false);
}

std::uint64_t DesktopGame::run(const RunLimit& limit, const std::optional<std::filesystem::path>& screenshot) {
    std::uint64_t frames = 0;
    screenshotError_.clear();
    const double runStarted = secondsNow();
    double last = runStarted;
    bool ended = false;
    while (!ended && (!limit.frames || frames < *limit.frames) && !engine().quitRequested() &&
           !session_.replays().playbackOver()) {
        const double started = secondsNow();
        ended = (limit.frames && frames + 1 == *limit.frames) || (limit.seconds && started - runStarted >= *limit.seconds);
        if (!step(started - last, ended && screenshot ? &*screenshot : nullptr)) break;
        last = started;
        ++frames;
        waitForPace(started);
    }
    if (presenter_) presenter_->wait();
    if (screenshot && !ended && screenshotError_.empty()) {
        screenshotError_ = "--screenshot " + screenshot->string() + ": the game ended after " + std::to_string(frames) +
                           " frames, before the frame to save";
    }
    return frames;
}

bool DesktopGame::step(double seconds, const std::filesystem::path* screenshot) {
    input_.beginFrame();
    takeEvents();
    if (engine().quitRequested()) return false;
    input_.readHeld();
    if (!session_.pilot() && !session_.replays().playingBack()) controls_.setHeld(input_.heldX(), input_.heldY(), input_.stick());
    frame(static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(maxFrameSeconds))), screenshot);
    if (!firstFrame_) {
        if (presenter_) presenter_->wait();
        firstFrame_ = FirstFrame{std::chrono::steady_clock::now(), std::clock()};
    }
    return true;
}

void DesktopGame::takeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Closing the window is the game's own quit, so the run in progress is saved.
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            session_.requestQuit();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sound_.pause();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sound_.resume();
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            window_.toggleFullscreen();
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat) {
            corner_ = !corner_;
            continue;
        }
        // A replay plays what was recorded: the player only watches, and may stop it.
        if (session_.replays().playingBack()) {
            if (stopsWatching(event)) session_.replays().stopWatching();
            continue;
        }
        if (!overlay_.handle(event)) {
            input_.handle(event);
            navigate(event);
        }
        takePointer(event);
    }
}

void DesktopGame::navigate(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        touching_ = false;
        switch (event.key.keysym.sym) {
        case SDLK_UP: case SDLK_w: focus_.move(0, 1); break;
        case SDLK_DOWN: case SDLK_s: focus_.move(0, -1); break;
        case SDLK_LEFT: case SDLK_a: focus_.move(-1, 0); break;
        case SDLK_RIGHT: case SDLK_d: focus_.move(1, 0); break;
        case SDLK_RETURN: case SDLK_KP_ENTER: if (!event.key.repeat) focus_.press(); break;
        default: break;
        }
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        touching_ = false;
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: focus_.move(0, 1); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: focus_.move(0, -1); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: focus_.move(-1, 0); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: focus_.move(1, 0); break;
        case SDL_CONTROLLER_BUTTON_A: focus_.press(); break;
        default: break;
        }
    }
    if (event.type == SDL_FINGERDOWN || (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID)) {
        touching_ = true;
    }
    if (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID) {
        focus_.hover(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
    }
}

void DesktopGame::takePointer(const SDL_Event& event) {
    int width = 0, height = 0;
    window_.windowSize(width, height);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // SDL also turns touches into mouse events; the touches come on their own below.
    const bool realMouse = (event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) != SDL_TOUCH_MOUSEID;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (realMouse && event.button.button == SDL_BUTTON_LEFT) pointerDown(mousePointer, event.button.x, event.button.y);
        break;
    case SDL_MOUSEMOTION:
        if (realMouse) controls_.pointerMove(mousePointer, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (realMouse && event.button.button == SDL_BUTTON_LEFT) controls_.pointerUp(mousePointer);
        break;
    case SDL_FINGERDOWN: pointerDown(event.tfinger.fingerId, event.tfinger.x * w, event.tfinger.y * h); break;
    case SDL_FINGERMOTION: controls_.pointerMove(event.tfinger.fingerId, event.tfinger.x * w, event.tfinger.y * h); break;
    case SDL_FINGERUP: controls_.pointerUp(event.tfinger.fingerId); break;
    default: break;
    }
}

void DesktopGame::pointerDown(std::int64_t pointer, float x, float y) {
    const auto& calls = engine().guiPass().calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        const platform::ScreenRect& r = it->rect;
        if (it->kind == core::GuiPass::Call::Kind::Button && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
            engine().guiPass().press(it->name);
            return;
        }
    }
    controls_.pointerDown(pointer, x, y);
}

void DesktopGame::frame(float seconds, const std::filesystem::path* screenshot) {
    int uiWidth = 0, uiHeight = 0;
    window_.windowSize(uiWidth, uiHeight);
    if (uiWidth > 0 && uiHeight > 0) engine().guiPass().setScreenSize(uiWidth, uiHeight);
    const double started = secondsNow();
    session_.frame(seconds);
    sound_.update(engine());
    int width = 0, height = 0;
    window_.drawableSize(width, height);
    render().updateVisibility(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    const double played = secondsNow();
    const RenderQuality quality = display_.renderQuality();
    // A scene drawn smaller or smoothed goes through a texture anyway: it is shown from there on
    // the presenter's thread. One the window's size is drawn on the window, which the presenter
    // must have let go of.
    const bool throughTexture = drawsThroughTexture(quality);
    // The UI goes on the window from here or from the presenter's thread: its first draw is warmed
    // too, and both wait for the warm-up before they draw.
    renderer_.waitForWarmUp(render(), overlay_.ui());
    // Made when first of use: a second context costs the software renderer memory of its own.
    bool warming = false;
    if (throughTexture && display_.software() && !presenter_ && !presenterTried_) {
        presenterTried_ = true;
        presenter_ = FramePresenter::start(window_, overlay_.ui());
        const ScreenPass* pass = renderer_.windowPass(quality);
        warming = presenter_ && pass;
        if (warming) {
            const SceneTarget::Shape scene = renderer_.sceneShape(width, height, quality);
            presenter_->warmUp(*pass, scene.width, scene.height);
        }
    }
    const bool handOff = presenter_ && throughTexture;
    renderer_.keepScenesOffWindow(handOff);
    // A new window size or quality re-makes the scene's target and frees the texture that the
    // presenter may not have drawn from yet: it finishes the frame in hand first (a warm-up
    // reads none of the scene's).
    if (presenter_ && !warming && (!handOff || renderer_.remakesTarget(width, height, quality))) presenter_->wait();
    renderer_.draw(render(), width, height, textures_, quality);
    const double drawn = secondsNow();
    if (const std::string failed = renderer_.takeBuildError(); !failed.empty()) log_.error("desktop: " + failed);
    // The frame time is smoothed, not the rate: a few instant swaps would otherwise swamp it.
    if (seconds > 0.0f) smoothedSeconds_ = smoothedSeconds_ == 0.0f ? seconds : smoothedSeconds_ * 0.95f + 0.05f * seconds;
    const std::optional<SceneRenderer::HandedScene>& handed = renderer_.handedScene();
    // A target the driver refused leaves the scene on the window after all, and the UI goes over
    // it from here: the presenter (its warm-up, say) must be done with the window and the UI's
    // buffers first.
    if (!handed && presenter_) presenter_->wait();
    drawUi(!handed);
    const double painted = secondsNow();
    if (handed) {
        presenter_->show(*handed, screenshot);
        if (screenshot) {
            presenter_->wait();
            screenshotError_ = presenter_->screenshotError();
        }
    } else {
        if (screenshot) saveScreenshot(*screenshot, width, height, screenshotError_);
        window_.swap();
    }
    // The first frame loads what it draws; the rate is over the later ones, and so is this.
    if (firstFrame_) {
        ++split_.frames;
        split_.updateSeconds += played - started;
        split_.drawSeconds += drawn - played;
        split_.uiSeconds += painted - drawn;
        split_.swapSeconds += secondsNow() - painted;
    }
}

void DesktopGame::drawUi(bool onWindow) {
    int width = 0, height = 0;
    window_.windowSize(width, height);
    overlay_.beginFrame();
    const auto& placed = session_.layOut(width, height);
    focus_.setScreen(placed);
    painter_.paint(placed, ui::referenceScale(width, height), {focus_.focused(), touching_ || session_.pilot()});
    painter_.paintPass(engine().guiPass().calls());
    if (session_.replays().playingBack()) overlay_.drawCaption("Replay - Escape stops it");
    if (corner_) overlay_.drawCorner(smoothedSeconds_ > 0.0f ? 1.0f / smoothedSeconds_ : 0.0f, engine().activeName());
    overlay_.endFrame(onWindow);
}

void DesktopGame::waitForPace(double frameStartedAt) const {
    const double frameSeconds = display_.pacedFrameSeconds();
    if (frameSeconds <= 0.0) return;
    const double left = frameStartedAt + frameSeconds - secondsNow();
    if (left > 0.0) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

} // namespace engine::desktop
