// A long headless run that keeps playing: live objects, running sequences and memory stay flat.
#include "tests/reliability/ProgramFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <regex>

namespace tests {
namespace {

struct Report {
    long gameSeconds = 0;
    long objects = 0;
    long sequences = 0;
    long residentKb = 0;
    long loops = 0;
};

// ORVBALL_SOAK_SECONDS and ORVBALL_SOAK_REPORT set the length and the report interval (`make soak`
// plays an hour); by default five minutes with a report each minute.
long setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atol(value) > 0 ? std::atol(value) : fallback;
}

std::vector<Report> reports(const std::string& output) {
    std::vector<Report> found;
    const std::regex line(R"(report game_s=(\d+) objects=(\d+) sequences=(\d+) rss_kB=(\d+) loops=(\d+))");
    for (std::sregex_iterator i(output.begin(), output.end(), line), end; i != end; ++i) {
        const auto& m = *i;
        found.push_back({std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5])});
    }
    return found;
}

// Growth allowed over the first report: a few objects or sequences that come and go, and what
// the allocator keeps of a run's peaks.
bool withinMargin(long first, long later, long atLeast, double share) {
    return later <= first + std::max(atLeast, static_cast<long>(static_cast<double>(first) * share));
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory in quarantine, so resident memory grows with the churn.
constexpr bool residentMemoryMeansLeaks = false;
#else
constexpr bool residentMemoryMeansLeaks = true;
#endif

TEST(SoakTest, ObjectsSequencesAndMemoryStayFlat) {
    const long seconds = setting("ORVBALL_SOAK_SECONDS", 300);
    const long every = setting("ORVBALL_SOAK_REPORT", 60);
    // The autopilot plays the first level through and through, or the scene asked for.
    const char* chosen = std::getenv("ORVBALL_SOAK_SCENE");
    const std::string scene = chosen != nullptr && *chosen != '\0' ? chosen : "level1e";
    TempDir dir;
    std::vector<std::string> args{"--headless", "--scene", scene, "--seconds", std::to_string(seconds), "--report-every",
                                  std::to_string(every), "--loop", "--save", (dir.path() / "save.db").string(),
                                  "--autopilot"};
    const ProgramResult run = runGame(args);
    ASSERT_EQ(run.signal, 0) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(sanitizerReported(run.output)) << run.output;
    const std::vector<Report> all = reports(run.output);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(seconds / every)) << run.output;
    const Report& first = all.front();
    for (const Report& r : all) {
        std::cout << "game " << r.gameSeconds << " s: " << r.objects << " objects, " << r.sequences << " sequences, "
                  << r.residentKb << " kB resident, " << r.loops << " levels replayed\n";
        const std::string at = "at " + std::to_string(r.gameSeconds) + " s of game time";
        EXPECT_TRUE(withinMargin(first.objects, r.objects, 5, 0.05)) << at << ": " << r.objects << " live objects, "
                                                                      << first.objects << " after the first report";
        EXPECT_TRUE(withinMargin(first.sequences, r.sequences, 3, 0.05))
            << at << ": " << r.sequences << " running sequences, " << first.sequences << " after the first report";
        if (residentMemoryMeansLeaks) {
            EXPECT_TRUE(withinMargin(first.residentKb, r.residentKb, 8 * 1024, 0.10))
                << at << ": " << r.residentKb << " kB resident, " << first.residentKb << " after the first report";
        }
    }
}

} // namespace
} // namespace tests
