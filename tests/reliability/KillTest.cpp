// Killing the real program at random frames of a level: the save survives whole, with every value a flush had made durable.
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStore.h"
#include "tests/reliability/ProgramFiles.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace tests {
namespace {

namespace fs = std::filesystem;

constexpr int runs = 50;
constexpr unsigned killSeed = 20261223;
constexpr std::uint64_t latestKillFrame = 3000;

// Key -> "KIND<TAB>VALUE" as the flush journal and the store tool write them.
using Entries = std::map<std::string, std::string>;

// The journal's complete records applied to `entries`; keys of a record cut short go to `unsure`.
int applyJournal(const std::string& journal, Entries& entries, std::set<std::string>& unsure) {
    std::istringstream in(journal);
    Entries pendingSets;
    std::set<std::string> pendingDeletes;
    int records = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string verb, key, kind, value;
        std::getline(fields, verb, '\t');
        std::getline(fields, key, '\t');
        if (verb == "set" && std::getline(fields, kind, '\t') && std::getline(fields, value)) {
            pendingSets[key] = kind + '\t' + value;
        } else if (verb == "delete") {
            pendingDeletes.insert(key);
        } else if (verb == "flush") {
            for (auto& [k, v] : pendingSets) entries[k] = v;
            for (const auto& k : pendingDeletes) entries.erase(k);
            pendingSets.clear();
            pendingDeletes.clear();
            ++records;
        }
    }
    for (const auto& [k, v] : pendingSets) unsure.insert(k);
    unsure.insert(pendingDeletes.begin(), pendingDeletes.end());
    return records;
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

TEST(KillTest, EveryDurableValueSurvivesASigkillAtARandomFrame) {
    TempDir dir;
    const fs::path save = dir.path() / "save" / "save.db";

    std::mt19937 random(killSeed);
    std::uniform_int_distribution<std::uint64_t> killFrame(1, latestKillFrame);
    int flushes = 0;
    int runsPastACheckpoint = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run starts the course afresh rather than continuing the saved run, so that it
        // keeps passing resume boxes however far the runs before it got.
        ASSERT_EQ(runGame({"store", "set", "resume", "int", "0", "--save", save.string()}).exitCode, 0);
        RecordingLog before;
        Entries expected = storeEntries(save, before);
        const std::uint64_t frame = killFrame(random);
        const std::string name = "run " + std::to_string(run) + " killed at frame " + std::to_string(frame);
        const fs::path journal = dir.path() / ("journal" + std::to_string(run));
        std::vector<std::string> args{"--headless", "--frames", "100000", "--save", save.string(), "--flush-journal",
                                      journal.string(), "--kill-at-frame", std::to_string(frame)};
        args.insert(args.end(), play.begin(), play.end());
        const ProgramResult played = runGame(args);
        ASSERT_EQ(played.signal, SIGKILL) << name << "\n" << played.output;

        std::set<std::string> unsure;
        const std::string written = readBytes(journal);
        flushes += applyJournal(written, expected, unsure);
        runsPastACheckpoint += written.find("set\tresumelevelname\t") != std::string::npos ? 1 : 0;
        EXPECT_EQ(integrityVerdict(save), "ok") << name;
        RecordingLog log;
        Entries found = storeEntries(save, log);
        EXPECT_TRUE(log.errors.empty()) << name << ": " << log.errors.front();
        for (const std::string& key : unsure) {
            found.erase(key);
            expected.erase(key);
        }
        EXPECT_EQ(found, expected) << name;
    }
    std::cout << runs << " runs killed, " << runsPastACheckpoint << " of them after a checkpoint's save, " << flushes
              << " completed flushes checked\n";
    // Kills that came before the level saved anything of the run would prove little.
    EXPECT_GE(runsPastACheckpoint, runs / 2) << "too few runs reached a checkpoint before their kill";
}

} // namespace
} // namespace tests
