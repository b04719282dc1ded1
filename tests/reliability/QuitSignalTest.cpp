// The program ends through the game's own quit on SIGINT, SIGTERM and SIGHUP: nothing unsaved is lost.
#include "tests/reliability/ProgramFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace tests {
namespace {

std::string storeGet(const std::filesystem::path& save, const std::string& key) {
    const ProgramResult got = runGame({"store", "get", key, "--save", save.string()});
    return got.exitCode == 0 ? got.output : "(exit " + std::to_string(got.exitCode) + ") " + got.output;
}

bool fileHas(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

// Ready some frames after the log shows `line`: the run is well under way, far from any finish.
std::function<bool()> afterLogLine(const std::filesystem::path& log, std::string line) {
    return [log, line = std::move(line), seen = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
        if (!seen && fileHas(log, line)) seen = std::chrono::steady_clock::now();
        return seen && std::chrono::steady_clock::now() - *seen > std::chrono::milliseconds(300);
    };
}

// Starts the game, sends `signal` once `ready()` holds (or kills it after 30 s) and waits for it.
ProgramResult signalledRun(const std::vector<std::string>& args, const std::function<bool()>& ready, int signal) {
    RunningProgram game(ORVBALL_PROGRAM, args);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool isReady = false;
    while (!(isReady = ready()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    game.signal(isReady ? signal : SIGKILL);
    return game.wait();
}

const std::vector<int> quitSignals = {SIGINT, SIGTERM, SIGHUP};

TEST(QuitSignal, EachSignalSavesTheRunInALevel) {
    for (const int signal : quitSignals) {
        const TempDir dir;
        const auto save = dir.path() / "save.db";
        const ProgramResult run = signalledRun(
            {"--headless", "--scene", "level1e", "--seconds", "100000", "--save", save.string(), "--assets", ORVBALL_ASSETS_DIR},
            afterLogLine(dir.path() / "orvball.log", "clearresumedara"), signal);
        EXPECT_EQ(run.signal, 0) << signal << ": ended by the signal itself\n" << run.output;
        EXPECT_EQ(run.exitCode, 128 + signal) << run.output;
        EXPECT_NE(run.output.find("scene=level1e"), std::string::npos) << "the run's summary\n" << run.output;
        EXPECT_EQ(storeGet(save, "resume"), "1\n") << signal;
        EXPECT_EQ(storeGet(save, "resumelevelname"), "level1e\n") << signal;
    }
}

TEST(QuitSignal, EachSignalWritesWhatTheMenuLeftUnsaved) {
    // The consent answer and the chosen skin wait for the store's next save; the quit is it.
    for (const int signal : quitSignals) {
        const TempDir dir;
        const auto save = dir.path() / "save.db";
        std::ofstream(dir.path() / "input.txt") << "3 press Yes\n6 press ShopButton\n9 press 1\n";
        const ProgramResult run = signalledRun(
            {"--headless", "--scene", "level0", "--seconds", "100000", "--save", save.string(), "--assets", ORVBALL_ASSETS_DIR,
             "--input", (dir.path() / "input.txt").string()},
            afterLogLine(dir.path() / "orvball.log", "level0"), signal);
        EXPECT_EQ(run.exitCode, 128 + signal) << run.output;
        EXPECT_EQ(storeGet(save, "result_gdpr"), "1\n") << signal;
        EXPECT_EQ(storeGet(save, "result_gdpr_sdk"), "1\n") << signal;
        EXPECT_EQ(storeGet(save, "activeshopball"), "1\n") << signal;
        EXPECT_NE(storeGet(save, "resume"), "1\n") << signal << ": the menu saves no run";
    }
}

} // namespace
} // namespace tests
