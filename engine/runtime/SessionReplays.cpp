// A session's replays: each level play recorded as it runs, or one replay played back instead of the devices.
#include "engine/runtime/SessionReplays.h"

#include "engine/ui/DirectionButton.h"
#include "platform/Ui.h"

namespace engine::runtime {

SessionReplays::SessionReplays(platform::Log& log, const GameHooks& hooks, core::Engine& engine,
                               core::SeededRandom& random, store::SqliteStore& store, replay::FrameInput& input)
    : log_(log), hooks_(hooks), engine_(engine), random_(random), store_(store), input_(input) {
    engine_.setSceneChangeHooks({[this] { leaving(); }, [this](const std::string& scene) { starting(scene); }});
    engine_.setPhysicsStepHook([this] { keepBallPath(); });
    ui::PlayerActions::of(engine_).listen([this](ui::ActionKind kind, const platform::Object& control) {
        if (recording()) actions_.push_back({kind, ui::pathOf(control, engine_.roots())});
    });
}

void SessionReplays::record(std::optional<std::filesystem::path> file) {
    recorder_.reset();
    if (file) recorder_ = std::make_unique<replay::ReplayRecorder>(*file, log_, replay::buildId());
}

void SessionReplays::playBack(replay::ReplayToWatch replay) {
    record(std::nullopt);
    replay::FrameReader reader(replay.frames);
    watched_.emplace(Watched{std::move(replay), std::move(reader), false, false, 0, 0.0, std::nullopt, false});
}

replay::PlayProgress SessionReplays::progress() {
    std::string state = hooks_.flowState ? hooks_.flowState(engine_) : std::string{};
    if (state.empty()) state = "none";
    const bool finished = !hooks_.finishedState.empty() && state == hooks_.finishedState;
    return {finished, static_cast<double>(engine_.time().timeSinceLevelLoad()), std::move(state)};
}

void SessionReplays::leaving() {
    if (watched_) {
        if (watched_->started && !watched_->leftState) watched_->leftState = progress().state;
        return;
    }
    endRecording();
}

void SessionReplays::starting(const std::string& scene) {
    if (watched_) {
        if (watched_->started) {
            watched_->over = true;
            return;
        }
        const replay::LevelStart& start = watched_->replay.start;
        engine_.restoreTiming(start.timing);
        random_.startOver(start.seed);
        watched_->started = true;
        return;
    }
    if (!recorder_ || !hooks_.recordsScene || !hooks_.recordsScene(scene)) return;
    replay::LevelStart start{scene, store_.values(), engine_.timing(), random_.drawSeed()};
    random_.startOver(start.seed);
    recorder_->begin(start, hooks_.continuesRun && hooks_.continuesRun(store_, scene), static_cast<bool>(hooks_.pathOf));
    followed_ = {};
    followedAt_ = {};
    actions_.clear();
    kept_ = {};
}

std::optional<float> SessionReplays::beforeFrame(float seconds) {
    if (!watched_) {
        input_.takeFromDevice();
        if (recording()) {
            running_ = replay::ReplayFrame{seconds, std::move(actions_), {}};
        } else {
            // What was read before this frame of a level play that has not begun counts for nothing.
            input_.takeRead();
        }
        actions_.clear();
        return seconds;
    }
    if (watched_->over) return std::nullopt;
    std::optional<replay::ReplayFrame> frame = watched_->reader.next();
    if (!frame) {
        watched_->over = true;
        return std::nullopt;
    }
    // In the run, presses came before the frame's input was taken, with the device as it then
    // stood; the frame's input is the nearest record of that.
    input_.set(frame->input);
    for (const replay::Action& action : frame->actions) apply(action);
    ++watched_->frames;
    watched_->seconds += static_cast<double>(frame->seconds);
    return frame->seconds;
}

void SessionReplays::apply(const replay::Action& action) {
    platform::Object* control = ui::objectAt(action.control, engine_.roots());
    bool done = false;
    for (std::size_t i = 0; control && !done && i < control->componentCount(); ++i) {
        platform::Component* c = control->component(i);
        if (auto* direction = dynamic_cast<ui::DirectionButton*>(c); direction && action.kind != ui::ActionKind::Press) {
            if (action.kind == ui::ActionKind::Hold) direction->hold(replayHolder);
            if (action.kind == ui::ActionKind::Release) direction->letGo(replayHolder);
            done = true;
        } else if (auto* button = dynamic_cast<platform::Button*>(c); button && action.kind == ui::ActionKind::Press) {
            done = button->press();
        } else if (auto* toggle = dynamic_cast<platform::Toggle*>(c); toggle && action.kind == ui::ActionKind::Press) {
            done = toggle->press();
        }
    }
    if (!done && !watched_->missedControl) {
        watched_->missedControl = true;
        log_.error("replay: frame " + std::to_string(watched_->frames + 1) +
                   " presses a control that is not there; the playback leaves the recorded run");
    }
}

// One point per physics step keeps the path in step with the level's clock: a step that finds no
// ball (not yet made, or gone) repeats the last point.
void SessionReplays::keepBallPath() {
    if (!recording() || !hooks_.pathOf) return;
    platform::Object* ball = followed_.get();
    if (!ball) followed_ = ball = hooks_.pathOf(engine_);
    if (ball) followedAt_ = ball->position();
    recorder_->addBallAt(followedAt_);
}

// Added once the frame ran, with only what the game read of the input: the rest keeps the value
// kept before, so a value nobody reads costs nothing however the device moves it.
void SessionReplays::keepRunningFrame() {
    if (!running_) return;
    const replay::FrameInput::Read read = input_.takeRead();
    const replay::InputValues& now = input_.values();
    for (std::size_t i = 0; i < now.axes.size(); ++i) {
        if (read.axes[i]) kept_.axes[i] = now.axes[i];
    }
    if (read.acceleration) kept_.acceleration = now.acceleration;
    running_->input = kept_;
    running_->input.back = now.back;
    recorder_->add(*running_);
    running_.reset();
}

void SessionReplays::afterFrame() {
    keepRunningFrame();
    if (!watched_) input_.goLive();
    if (recorder_ && recorder_->due()) recorder_->flush(progress());
}

void SessionReplays::end() {
    if (watched_) {
        if (!watched_->leftState) watched_->leftState = progress().state;
        return;
    }
    endRecording();
}

// The frame that ran last belongs to the play, so it is added before the play is written.
void SessionReplays::endRecording() {
    keepRunningFrame();
    if (recording()) recorder_->end(progress());
}

std::string SessionReplays::stateAtEnd() {
    if (!watched_) return "none";
    return watched_->leftState ? *watched_->leftState : progress().state;
}

const std::string& SessionReplays::sceneWatched() const {
    static const std::string none;
    return watched_ ? watched_->replay.start.scene : none;
}

} // namespace engine::runtime
