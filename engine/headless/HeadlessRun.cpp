// A whole headless run from the command line: load a scene, play frames, print the summary.
#include "engine/headless/HeadlessRun.h"

#include "engine/core/StreamLog.h"
#include "engine/replay/ReplayToWatch.h"
#include "engine/store/SessionSave.h"
#include "engine/runtime/GameContent.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace engine::headless {

namespace {

using Clock = std::chrono::steady_clock;

// An explicit frame count wins over seconds, and seconds win over the autopilot's cap; with none
// of them the answer is 0 and playFrames() plays nothing. The quotient is rounded because dt is a
// float: 1 second at the default 1/60 gives about 59.999997, which truncation would turn into 59
// frames instead of 60.
std::uint64_t framesToRun(const HeadlessOptions& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<std::uint64_t>(std::llround(*options.seconds / options.dt));
    if (options.autopilot) return static_cast<std::uint64_t>(std::llround(autopilotSecondsCap / options.dt));
    return 0;
}

std::string fixed(double value, int digits) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds this process has used, all threads: on a loaded machine this, not the wall time, is
// what a frame costs.
double processCpuSeconds() {
    timespec now{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Resident memory in kB from /proc (Linux); 0 where it cannot be read.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // The first two numbers of statm are the total and the resident size, both in pages, so the
    // first is read only to get past it.
    if (!(statm >> pages >> resident)) return 0;
    // With 4096-byte pages each page counts 4 kB, so 2500 resident pages give 10000.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// `sorted` must be in ascending order.
double percentile(const std::vector<float>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    // Takes the sample at the truncated rank, without interpolating: for 200 samples p = 0.99
    // gives 0.99 * 199 = 197.01, so index 197, and p = 1.0 gives the last one, the maximum. p must
    // lie within 0 to 1, or the index leaves the vector.
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

struct Played {
    std::uint64_t frames = 0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    // Filled only with frameStats, one entry per frame in playing order, until runHeadless() sorts
    // it.
    std::vector<float> frameMicros;
    bool finished = false;  // the autopilot reached the finish of a run that does not loop
};

// Presses replay once per finished level, as a player would: the panel may stay on show until
// the replayed scene has loaded.
class Replayer {
public:
    void afterFrame(runtime::GameSession& game) {
        const bool done = game.levelFinished();
        // pressed_ is set only once replay() accepts, so a refused press is tried again after the
        // next frame. While the finished level stays on show the flag blocks further presses:
        // finished after frames 100 to 105 counts as one loop, not six.
        if (done && !pressed_ && game.replay()) {
            pressed_ = true;
            ++loops_;
        }
        // Arms the next press as soon as the level no longer counts as finished.
        if (!done) pressed_ = false;
    }
    int loops() const { return loops_; }

private:
    bool pressed_ = false;
    int loops_ = 0;
};

void report(std::ostream& out, HeadlessGame& game, double gameSeconds, int loops) {
    out << "report game_s=" << fixed(gameSeconds, 0) << " objects=" << game.engine().objectCount()
        << " sequences=" << game.engine().sequenceCount() << " rss_kB=" << residentKilobytes() << " loops=" << loops
        << std::endl;
}

// The frame loop: input, the frame itself, and what the options ask for between frames.
Played playFrames(HeadlessGame& game, const HeadlessOptions& options, std::ostream& out) {
    const std::uint64_t limit = framesToRun(options);
    const auto started = Clock::now();
    const double cpuStarted = processCpuSeconds();
    Played played;
    // Reserving up front keeps reallocation out of the measured run. The cap of 4194304 entries,
    // 16 MiB of floats, stops a huge frame limit from claiming its memory at once; a longer run
    // just lets the vector grow.
    if (options.frameStats) played.frameMicros.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit, 1 << 22)));
    double nextReport = options.reportEvery.value_or(0.0);
    Replayer replayer;
    while (played.frames < limit && !played.finished && !game.engine().quitRequested()) {
        // Tested before the frame is played, so killAtFrame = N leaves exactly N frames played.
        // SIGKILL cannot be caught: no destructor runs and no summary is printed. An N at or past
        // the limit is never reached.
        if (options.killAtFrame && played.frames == *options.killAtFrame) ::raise(SIGKILL);
        const auto frameStart = Clock::now();
        game.frame(options.dt);
        // Each sample covers game.frame() alone; replay presses and reports count only towards the
        // wall and CPU totals.
        if (options.frameStats) played.frameMicros.push_back(static_cast<float>(secondsSince(frameStart) * 1e6));
        ++played.frames;
        if (options.loop) replayer.afterFrame(game.session());
        // With loop set this stays false, so such a run ends only at the frame limit or on a quit
        // request.
        played.finished = options.autopilot && !options.loop && game.session().levelFinished();
        const double gameSeconds = static_cast<double>(played.frames) * options.dt;
        // Game time is frames times dt, while nextReport is a running sum; the small tolerance
        // keeps rounding in either from delaying a report by a frame.
        if (options.reportEvery && gameSeconds + 1e-9 >= nextReport) {
            report(out, game, gameSeconds, replayer.loops());
            // Moves on by one interval, so a frame prints at most one report. An interval shorter
            // than dt therefore gives one line per frame: 0.25 with a dt of 0.5 does not print
            // two.
            nextReport += *options.reportEvery;
        }
    }
    played.wallSeconds = secondsSince(started);
    played.cpuSeconds = processCpuSeconds() - cpuStarted;
    return played;
}

// Plays a replay back as fast as the machine allows: the same summary as the run it recorded.
int playReplay(const HeadlessOptions& options, const runtime::GameHooks& hooks, core::StreamLog& log, std::ostream& out) {
    std::string error;
    std::optional<replay::ReplayToWatch> watched = replay::loadReplay(options.save, *options.replay, log, error);
    // The content is opened only if the replay was loaded, so `error` holds the message of
    // whichever step failed first.
    auto content = watched ? runtime::GameContent::open(options.assets, hooks, error) : nullptr;
    if (!content) {
        log.error(error);
        return 1;
    }
    // Declared before the game, so it is destroyed after it and outlasts the session that plays on
    // its store.
    replay::ScratchSave scratch(watched->start.store, log, error);
    store::SessionSave save = scratch.take();
    if (!save.store) {
        log.error(error);
        return 1;
    }
    // Must come before playBack() below, which moves `watched` away together with the scene name
    // read here.
    const runtime::SessionOptions playing = watchingOptions(options, watched->start.scene);
    HeadlessGame game(log, std::move(save), content->registry(), content->scenes(), hooks, options.seed);
    game.session().playBack(std::move(*watched));
    if (!game.session().start(playing)) return 1;
    runtime::SessionReplays& replays = game.session().replays();
    // The clock starts after start(), so wall_s leaves out loading the scene.
    const auto started = Clock::now();
    while (!replays.playbackOver() && !game.engine().quitRequested()) game.frame(options.dt);
    out << "scene=" << replays.sceneWatched() << " frames=" << replays.framesPlayed()
        << " game_s=" << fixed(replays.secondsPlayed(), 3) << " wall_s=" << fixed(secondsSince(started), 3)
        << " state=" << replays.stateAtEnd() << game.session().tally() << std::endl;
    return 0;
}

} // namespace

// The by-value parameter takes only the SessionOptions part of a HeadlessOptions, and the caller's
// own options stay as they were.
runtime::SessionOptions watchingOptions(runtime::SessionOptions options, std::string scene) {
    options.scene = std::move(scene);
    options.autopilot = false;
    options.positionServer.clear();
    options.recordReplays = false;
    options.flushJournal.reset();
    return options;
}

int runHeadless(const HeadlessOptions& options, const runtime::GameHooks& hooks, std::ostream& out, std::ostream& err) {
    core::StreamLog log(err, options.save.parent_path() / "orvball.log");
    // Branches off before the input script and the player's save are opened, so a playback uses
    // neither, and the frame limits and frameStats have no effect on it.
    if (options.replay) return playReplay(options, hooks, log, out);
    InputScript script;
    if (options.input) {
        std::string error;
        if (!InputScript::load(options.input->string(), script, error)) {
            log.error(error);
            return 1;
        }
    }
    std::string error;
    auto content = runtime::GameContent::open(options.assets, hooks, error);
    if (!content) {
        log.error(error);
        return 1;
    }
    store::SessionSave save = store::openSessionSave(options.save, log, error);
    if (!save.store) {
        log.error(error);
        return 1;
    }
    HeadlessGame game(log, std::move(save), content->registry(), content->scenes(), hooks, options.seed);
    // Set before the first frame is played, so events of frame 0 are not missed.
    game.input().setScript(std::move(script));
    const auto loadStart = Clock::now();
    if (!game.session().start(options)) return 1;
    const double loadSeconds = secondsSince(loadStart);

    Played played = playFrames(game, options, out);
    out << "scene=" << game.engine().activeName() << " frames=" << played.frames
        << " game_s=" << fixed(static_cast<double>(played.frames) * options.dt, 3)
        << " wall_s=" << fixed(played.wallSeconds, 3) << " state=" << game.flowState() << game.session().tally() << std::endl;
    if (options.frameStats) {
        std::vector<float>& micros = played.frameMicros;
        // percentile() needs ascending order; sorting through the reference reorders the samples
        // in place.
        std::sort(micros.begin(), micros.end());
        out << "frame_us p50=" << fixed(percentile(micros, 0.5), 1) << " p99=" << fixed(percentile(micros, 0.99), 1)
            << " max=" << fixed(percentile(micros, 1.0), 1) << " load_ms=" << fixed(loadSeconds * 1e3, 2)
            << " wall_ms=" << fixed(played.wallSeconds * 1e3, 3) << " cpu_ms=" << fixed(played.cpuSeconds * 1e3, 3)
            << std::endl;
    }
    // Only a run limited by autopilotSecondsCap alone can fail this way; with frames or seconds
    // asked for, stopping unfinished is a normal end. At the default dt the cap is 108000 frames.
    // The summary has already been printed by then.
    if (options.autopilot && !options.loop && !played.finished && !options.frames && !options.seconds &&
        !game.engine().quitRequested()) {
        log.error("autopilot: the level \"" + options.scene + "\" was not finished within " +
                  fixed(autopilotSecondsCap / 60.0, 0) + " minutes of game time");
        return 3;
    }
    // Saved and written like any quit, yet the caller that sent the signal hears it was obeyed.
    if (const std::optional<int> signal = game.session().quitSignal()) return 128 + *signal;
    return 0;
}

} // namespace engine::headless
