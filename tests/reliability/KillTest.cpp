// Killing the real program at random frames and random moments of a level: the save survives whole, with every
// value a committed save made durable.
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStore.h"
#include "tests/reliability/ProgramFiles.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace tests {
namespace {

namespace fs = std::filesystem;

constexpr int runs = 50;
constexpr unsigned killSeed = 20261223;
constexpr std::uint64_t latestKillFrame = 3000;
constexpr int wallClockRuns = 30;

// Key -> "KIND<TAB>VALUE" as the flush journal and the store tool write them.
using Entries = std::map<std::string, std::string>;

// What one save writes: values set and keys deleted.
struct Record {
    Entries sets;
    std::set<std::string> deletes;
};

void applyRecord(const Record& record, Entries& entries) {
    for (const auto& [key, value] : record.sets) entries[key] = value;
    for (const std::string& key : record.deletes) entries.erase(key);
}

// A run's journal read back: its committed records applied to the entries the run started from,
// and the record of a save that had begun and not ended when the kill came (see FlushJournal).
struct Journal {
    Entries committed;
    std::optional<Record> inFlight;
    int flushes = 0;
};

Journal readJournal(const std::string& text, Entries before) {
    Journal journal{std::move(before), std::nullopt, 0};
    std::istringstream in(text);
    Record record;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string verb, key, kind, value;
        std::getline(fields, verb, '\t');
        std::getline(fields, key, '\t');
        if (verb == "set" && std::getline(fields, kind, '\t') && std::getline(fields, value)) {
            record.sets[key] = kind + '\t' + value;
        } else if (verb == "delete") {
            record.deletes.insert(key);
        } else if (verb == "saving") {
            journal.inFlight = std::move(record);
            record = Record{};
        } else if (verb == "flush" && journal.inFlight) {
            applyRecord(*journal.inFlight, journal.committed);
            journal.inFlight.reset();
            ++journal.flushes;
        } else if (verb == "failed") {
            journal.inFlight.reset();
        }
    }
    return journal;
}

std::string integrityVerdict(const fs::path& save) {
    std::optional<engine::store::SqliteError> error;
    auto db = engine::store::SqliteConnection::open(save, error);
    if (!db) return "cannot open: " + error->message;
    db->setCheckpointOnClose(false);
    auto check = db->prepare("PRAGMA integrity_check", error);
    if (!check || !check->step(error)) return error ? error->message : "no verdict";
    return check->columnText(0);
}

// What the store holds, opened as the game opens it; `log` tells whether it was set aside.
Entries storeEntries(const fs::path& save, RecordingLog& log) {
    engine::store::SqliteStore store(save, log);
    Entries entries;
    for (const auto& [key, value] : store.values()) {
        entries[engine::store::escapedText(key)] =
            std::string(engine::store::kindName(value)) + '\t' + engine::store::escapedText(engine::store::valueText(value));
    }
    return entries;
}

// How each run plays: the autopilot through the first level, which passes its resume boxes.
const std::vector<std::string> play{"--scene", "level1e", "--autopilot"};

// Kills runs of the first level and checks each save against its journal.
class KillTest : public ::testing::Test {
protected:
    // The arguments of one run, its journal at `journal`.
    std::vector<std::string> runArgs(const fs::path& journal, std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--frames", "100000", "--save", save.string(), "--flush-journal",
                                      journal.string()};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), play.begin(), play.end());
        return args;
    }

    // Each run starts the course afresh rather than continuing the saved run, so that it keeps
    // passing checkpoints however far the runs before it got. Returns what the save holds.
    Entries beforeARun() {
        EXPECT_EQ(runGame({"store", "set", "resume", "int", "0", "--save", save.string()}).exitCode, 0);
        RecordingLog log;
        return storeEntries(save, log);
    }

    // The save after the run `name` with journal `journal`: whole, holding every committed record
    // and either all or nothing of the record still in flight.
    void check(const std::string& name, const fs::path& journal, Entries before) {
        const std::string written = readBytes(journal);
        const Journal read = readJournal(written, std::move(before));
        flushes += read.flushes;
        runsPastACheckpoint += written.find("set\tresumelevelname\t") != std::string::npos ? 1 : 0;
        EXPECT_EQ(integrityVerdict(save), "ok") << name;
        RecordingLog log;
        const Entries found = storeEntries(save, log);
        EXPECT_TRUE(log.errors.empty()) << name << ": " << log.errors.front();
        if (found == read.committed) return;
        ASSERT_TRUE(read.inFlight) << name << ": the save is not what the journal's committed records made it";
        Entries ahead = read.committed;
        applyRecord(*read.inFlight, ahead);
        EXPECT_EQ(found, ahead) << name << ": the save holds part of a save";
        ++savesAhead;
    }

    void report(const char* killer, int runs, int fewestPastACheckpoint) {
        std::cout << runs << " runs killed " << killer << ", " << runsPastACheckpoint
                  << " of them after a checkpoint's save, " << flushes << " committed saves checked, " << savesAhead
                  << " saves caught between their commit and its journal line\n";
        // Kills that came before the level saved anything of the run would prove little.
        EXPECT_GE(runsPastACheckpoint, fewestPastACheckpoint) << "too few runs reached a checkpoint before their kill";
    }

    TempDir dir;
    fs::path save = dir.path() / "save" / "save.db";
    int flushes = 0;
    int runsPastACheckpoint = 0;
    int savesAhead = 0;
};

// Between frames: the program kills itself as a chosen frame begins.
TEST_F(KillTest, EveryDurableValueSurvivesASigkillAtARandomFrame) {
    std::mt19937 random(killSeed);
    std::uniform_int_distribution<std::uint64_t> killFrame(1, latestKillFrame);
    for (int run = 0; run < runs; ++run) {
        Entries before = beforeARun();
        const std::uint64_t frame = killFrame(random);
        const std::string name = "run " + std::to_string(run) + " killed at frame " + std::to_string(frame);
        const fs::path journal = dir.path() / ("journal" + std::to_string(run));
        const ProgramResult played = runGame(runArgs(journal, {"--kill-at-frame", std::to_string(frame)}));
        ASSERT_EQ(played.signal, SIGKILL) << name << "\n" << played.output;
        check(name, journal, std::move(before));
    }
    report("at a frame", runs, runs / 2);
}

// Anywhere: another process kills the program at a moment of the wall clock, inside a frame, a
// save or a commit as it comes.
TEST_F(KillTest, EveryDurableValueSurvivesASigkillAtARandomMoment) {
    // The kills spread over the wall time of a whole run on this machine (sanitizers make it
    // several times longer): its start, its play and its saves.
    const fs::path whole = dir.path() / "whole";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runGame(runArgs(whole, {})).exitCode, 0);
    const auto runMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(killSeed + 1);
    std::uniform_int_distribution<int> killAfterMs(0, static_cast<int>(runMs.count()));
    int killed = 0;
    for (int run = 0; run < wallClockRuns; ++run) {
        Entries before = beforeARun();
        const int ms = killAfterMs(random);
        const std::string name = "run " + std::to_string(run) + " killed after " + std::to_string(ms) + " ms";
        const fs::path journal = dir.path() / ("moment" + std::to_string(run));
        RunningProgram game(ORVBALL_PROGRAM, runArgs(journal, {}));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        game.signal(SIGKILL);
        const ProgramResult played = game.wait();
        ASSERT_TRUE(played.signal == SIGKILL || played.exitCode == 0) << name << "\n" << played.output;
        killed += played.signal == SIGKILL ? 1 : 0;
        check(name, journal, std::move(before));
    }
    std::cout << "a whole run took " << runMs.count() << " ms\n";
    // A kill in the first part of a run comes before its first checkpoint.
    report("at a moment", wallClockRuns, wallClockRuns / 4);
    EXPECT_GE(killed, wallClockRuns / 2) << "too many runs had ended before their kill";
}

} // namespace
} // namespace tests
