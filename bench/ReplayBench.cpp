// What recording a level play costs a headless frame of level 8, and how many bytes a replay takes.
#include "app/GameHooks.h"
#include "bench/BenchGame.h"
#include "engine/core/StreamLog.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/replay/BallPath.h"
#include "engine/replay/FrameInput.h"
#include "engine/replay/ReplayBook.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayToWatch.h"
#include "engine/runtime/LocalReplays.h"
#include "engine/store/SqliteConnection.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;
constexpr double fiveMinutesOfFrames = 5 * 60 * 60;

// Level 8 played by the autopilot through a game session, as the program plays it, with or
// without recording; a finished level is played again.
struct AutopilotLevel8 : bench::BenchGame {
    AutopilotLevel8(bool record, const char* control) {
        open(ORVBALL_ASSETS_DIR, app::gameHooks());
        game->store().setInt("controlType", std::stoi(control));
        engine::runtime::SessionOptions options;
        options.scene = "level8";
        options.autopilot = true;
        options.recordReplays = record;
        if (!game->session().start(options)) throw std::runtime_error("level8 did not load");
    }
    void frame() {
        game->frame(frameSeconds);
        if (game->session().levelFinished() && game->engine().loadSceneNow("level8").failed())
            throw std::runtime_error("level8 did not load again");
    }
    // Bytes written so far over every replay (frames and the ball's path, and the path alone),
    // and the frames in them.
    struct Written {
        double bytes = 0, pathBytes = 0, frames = 0;
    };
    Written written() {
        std::string error;
        auto book = engine::replay::ReplayBook::open(dir.path() / "replays.db", log, error);
        Written w;
        for (const auto& r : book ? book->list() : std::vector<engine::replay::ReplayInfo>{}) {
            const auto path = static_cast<double>(book->pathOf(r.id).size());
            w.bytes += static_cast<double>(book->framesOf(r.id).size()) + path;
            w.pathBytes += path;
            w.frames += static_cast<double>(r.frames);
        }
        return w;
    }
};

// Frames of level 8 with recording on (1) and off (0), on the buttons (control type 1) and on the
// tilt (4). Each iteration is a batch of 60 frames, so that the chunk written every 600 frames is
// spread over ten of them; the difference of the two means is what recording costs a frame.
void BM_Level8Frames(benchmark::State& state) {
    AutopilotLevel8 level(state.range(0) != 0, state.range(1) == 4 ? "4" : "1");
    for (int i = 0; i < 300; ++i) level.frame();  // past the fade-in
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) level.frame();
    }
    state.SetItemsProcessed(state.iterations() * 60);
    if (state.range(0) != 0) {
        level.game.reset();
        const AutopilotLevel8::Written w = level.written();
        state.counters["bytes_per_5min"] = w.frames > 0 ? w.bytes / w.frames * fiveMinutesOfFrames : 0;
        state.counters["path_bytes_per_5min"] = w.frames > 0 ? w.pathBytes / w.frames * fiveMinutesOfFrames : 0;
    }
}
BENCHMARK(BM_Level8Frames)
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->ArgNames({"record", "control"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The frames and the ball's path of `count` frames of level 8 under the autopilot on the tilt, as
// the replays file kept them.
std::pair<std::vector<engine::replay::ReplayFrame>, std::vector<platform::Vec3>> recordLevel8OnTilt(int count) {
    AutopilotLevel8 level(true, "4");
    for (int i = 0; i < count; ++i) level.frame();
    level.game.reset();
    std::string error;
    auto book = engine::replay::ReplayBook::open(level.dir.path() / "replays.db", level.log, error);
    if (!book || book->list().empty()) throw std::runtime_error("nothing recorded: " + error);
    const std::int64_t id = book->list().back().id;
    std::vector<engine::replay::ReplayFrame> frames;
    engine::replay::FrameReader reader(book->framesOf(id));
    while (auto f = reader.next()) frames.push_back(*f);
    std::vector<platform::Vec3> path = engine::replay::decodePath(book->pathOf(id));
    if (frames.empty() || path.empty()) throw std::runtime_error("no frames or no path recorded");
    return {std::move(frames), std::move(path)};
}

// Such a run handed to a recorder again, frame after frame, as the game hands it each frame: the
// ball's path at the physics steps due by then, the frame, and a chunk written when one is due.
struct RunRecordedAgain {
    explicit RunRecordedAgain(int count) { std::tie(frames, path) = recordLevel8OnTilt(count); }
    const engine::replay::ReplayFrame& frame(std::size_t i) const { return frames[i % frames.size()]; }
    void record(engine::replay::ReplayRecorder& recorder, const engine::replay::ReplayFrame& f) {
        for (stepsDue += frameSeconds * 50.0; stepsDue >= 1.0; stepsDue -= 1.0) recorder.addBallAt(path[point++ % path.size()]);
        recorder.add(f);
        if (recorder.due()) recorder.flush({false, 1.0, "Playing"});
    }
    std::vector<engine::replay::ReplayFrame> frames;
    std::vector<platform::Vec3> path;
    std::size_t point = 0;
    double stepsDue = 0.0;
};

// The recording work of a frame alone, on the frames of a real level-8 run on the tilt (their
// actions, tilt and seconds as recorded, and the ball's path at each physics step): taking the
// input from the device, encoding the frame and the path's points, and a chunk written to the
// replays file every 600 frames. Nanoseconds per frame.
void BM_RecordingAFrame(benchmark::State& state) {
    RunRecordedAgain run(6000);
    std::ostringstream quiet;
    engine::core::StreamLog log(quiet);
    tests::TempDir dir;
    engine::replay::ReplayRecorder recorder(dir.path() / "replays.db", log, "bench");
    recorder.begin({"level8", {}, {}, 1}, false, true);
    engine::headless::HeadlessInput device;
    engine::replay::FrameInput input(device);
    std::size_t i = 0;
    for (auto _ : state) {
        const engine::replay::ReplayFrame& f = run.frame(i++);
        device.setAcceleration(f.input.acceleration);
        input.takeFromDevice();
        run.record(recorder, f);
        input.goLive();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordingAFrame)->Unit(benchmark::kNanosecond)->Iterations(60000);

// The ball's path alone: one point of a real level-8 path added, a take every 500 points (a
// chunk's worth of physics steps). Nanoseconds per point, of which a frame has 5/6 on average.
void BM_KeepingABallPathPoint(benchmark::State& state) {
    const std::vector<platform::Vec3> path = recordLevel8OnTilt(3000).second;
    engine::replay::PathWriter writer;
    std::size_t i = 0;
    for (auto _ : state) {
        writer.add(path[i++ % path.size()]);
        if (writer.pendingPoints() == 500) benchmark::DoNotOptimize(writer.take());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeepingABallPathPoint)->Unit(benchmark::kNanosecond)->Iterations(200000);

// Five minutes of level 8 on the tilt in a replays file of this build, made of the frames and the
// ball's path of a real run played over again; the file and the replay's id.
struct LongReplay {
    LongReplay() : log(quiet) {
        RunRecordedAgain run(6000);
        engine::replay::ReplayRecorder recorder(dir.path() / "replays.db", log, engine::replay::buildId());
        recorder.begin({"level8", {}, {}, 1}, false, true);
        for (std::size_t i = 0; i < static_cast<std::size_t>(fiveMinutesOfFrames); ++i) run.record(recorder, run.frame(i));
        id = recorder.id().value_or(0);
        recorder.end(engine::replay::PlayProgress{true, 300.0, "LevelDone"});
    }
    std::ostringstream quiet;
    engine::core::StreamLog log;
    tests::TempDir dir;
    std::int64_t id = 0;
};

// Asking to watch a five-minute replay from the Replays panel (the checks made before the menu
// closes for it), then (1) taking it from the file to play as the program does once the session
// has ended. Microseconds per watch.
void BM_WatchingALongReplay(benchmark::State& state) {
    LongReplay replay;
    engine::runtime::LocalReplays replays(replay.dir.path() / "replays.db", replay.log);
    replays.watchWith([] {});
    const bool played = state.range(0) != 0;
    for (auto _ : state) {
        std::string refusal;
        if (!replays.watch(replay.id, refusal)) throw std::runtime_error("the replay was refused: " + refusal);
        if (!played) continue;
        std::string error;
        auto watched = engine::replay::loadReplay(replay.dir.path() / "save.db", replay.id, replay.log, error);
        if (!watched || watched->frames.empty()) throw std::runtime_error("the replay did not load: " + error);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WatchingALongReplay)->Arg(0)->Arg(1)->ArgName("played")->Unit(benchmark::kMicrosecond)->Iterations(300);

// A replays file of `count` replays over the 32 levels, as one left by a build that kept more
// than this one does: a level played 20 times over before the next, every tenth play unfinished,
// every third of another build, run times spread.
// Written straight into the tables, since the book itself never grows past what it keeps.
void writeBookOf(const std::filesystem::path& file, int count, engine::core::StreamLog& log) {
    std::string error;
    if (!engine::replay::ReplayBook::open(file, log, error)) throw std::runtime_error(error);
    std::optional<engine::store::SqliteError> failure;
    auto db = engine::store::SqliteConnection::open(file, failure);
    if (!db || db->exec("BEGIN")) throw std::runtime_error("the replays file cannot be written");
    auto row = db->prepare("INSERT INTO replays VALUES(?, ?, ?, ?, ?, ?, 1, 0.016, 'Playing', 0, ?)", failure);
    auto chunk = db->prepare("INSERT INTO chunks VALUES(?, 0, x'81', NULL)", failure);
    if (!row || !chunk) throw std::runtime_error("the replays file has other tables");
    const char* levels[] = {"level1", "level2", "level3", "level4", "level5", "level6", "level7", "level8"};
    const char* difficulties[] = {"e", "", "h", "i"};
    for (int i = 1; i <= count; ++i) {
        const std::string scene = std::string(levels[i / 20 % 8]) + difficulties[i / 160 % 4];
        row->bind(1, std::int64_t{i}).bind(2, scene).bind(3, std::int64_t{1000 + i});
        row->bind(4, i % 3 == 0 ? std::string("0123456789ab") : engine::replay::buildId());
        row->bind(5, std::int64_t{i % 10 != 0}).bindReal(6, 60.0 + (i * 37) % 101);
        row->bindBlob(7, engine::replay::encodeStart({scene, {}, {}, 1}));
        chunk->bind(1, std::int64_t{i});
        if (row->run() || chunk->run()) throw std::runtime_error("a replay cannot be written");
    }
    if (db->exec("COMMIT")) throw std::runtime_error("the replays file cannot be written");
}

// The first level play into a replays file of 250 (room made for it down to what is kept, then
// its row), on a fresh copy of the file each time. Milliseconds per play begun.
void BM_MakingRoomInABookOf250(benchmark::State& state) {
    std::ostringstream quiet;
    engine::core::StreamLog log(quiet);
    tests::TempDir dir;
    const std::filesystem::path original = dir.path() / "original.db";
    const std::filesystem::path file = dir.path() / "replays.db";
    writeBookOf(original, 250, log);
    engine::replay::ReplayInfo info;
    info.scene = "level3";
    info.build = engine::replay::buildId();
    const std::string start = engine::replay::encodeStart({"level3", {}, {}, 1});
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
        std::string error;
        auto book = engine::replay::ReplayBook::open(file, log, error);
        if (!book) throw std::runtime_error(error);
        state.ResumeTiming();
        if (!book->begin(info, start)) throw std::runtime_error("no room was made");
        state.PauseTiming();
        if (book->list().size() != engine::replay::ReplayBook::mostKept) throw std::runtime_error("not room for one made");
        book.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakingRoomInABookOf250)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
