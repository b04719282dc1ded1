// The local analytics service: one JSON line per event, only with consent, and a lost file logged once.
#include "engine/analytics/LocalAnalytics.h"
#include "tests/controller/RecordingStore.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace tests {
namespace {

using engine::analytics::LocalAnalytics;

// These tests run LocalAnalytics on a temporary folder, a store of plain values and a log that
// keeps its lines, then read the written file back. Consent is the value under result_gdpr_sdk in
// the store, so a test grants or refuses it by setting that key. lines() gives an empty list for a
// file that does not open, so no file and an empty file both read as nothing recorded.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LocalAnalytics, AppendsOneLinePerEventWhileThePlayerConsents) {
    struct Row {
        const char* name;
        std::optional<RecordingStore::Value> consent;
        bool recorded;
    };
    // Only the integer 1 counts as consent: 2 and the float 1.0 are refused like 0, and an empty
    // optional leaves the key out of the store altogether.
    const Row rows[] = {{"consented", 1, true},      {"refused", 0, false},      {"never asked", {}, false},
                        {"any other number", 2, false}, {"a float 1", 1.0f, false}};
    for (const Row& r : rows) {
        TempDir dir;
        RecordingStore store;
        if (r.consent) store.values["result_gdpr_sdk"] = *r.consent;
        RecordingLog log;
        LocalAnalytics analytics(LocalAnalytics::besideSave(dir.path() / "save.db"), store, log);
        analytics.levelComplete("level3h");
        analytics.levelComplete("level4");
        const auto written = lines(dir.path() / "analytics.jsonl");
        if (r.recorded) {
            EXPECT_EQ(written, (std::vector<std::string>{R"({"event":"level_complete","scene":"level3h"})",
                                                         R"({"event":"level_complete","scene":"level4"})"}))
                << r.name;
        } else {
            EXPECT_TRUE(written.empty()) << r.name;
        }
        EXPECT_TRUE(log.lines.empty()) << r.name;
    }
}

TEST(LocalAnalytics, ConsentIsReadAtEachEventAndOddNamesStayValidJson) {
    TempDir dir;
    RecordingStore store;
    RecordingLog log;
    LocalAnalytics analytics(dir.path() / "analytics.jsonl", store, log);
    // The store has no consent value yet, so this event is dropped, not kept for later: the file
    // holds one line after consent arrives.
    analytics.levelComplete("before");
    store.values["result_gdpr_sdk"] = 1;
    analytics.levelComplete("a \"quoted\"\nname");
    const auto written = lines(dir.path() / "analytics.jsonl");
    // An unescaped newline in the name would split the record in two and make this 2.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(written[0]).at("scene"), "a \"quoted\"\nname");
}

TEST(LocalAnalytics, AFileThatCannotBeWrittenLosesEventsAndIsLoggedOnce) {
    TempDir dir;
    RecordingStore store;
    store.values["result_gdpr_sdk"] = 1;
    RecordingLog log;
    // Nothing creates the folder, so the write fails, and consent is given so that refusal cannot
    // be the reason for the loss.
    LocalAnalytics analytics(dir.path() / "missing-folder" / "analytics.jsonl", store, log);
    analytics.levelComplete("level1e");
    analytics.levelComplete("level1e");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("missing-folder/analytics.jsonl"), std::string::npos) << log.errors[0];
}

} // namespace
} // namespace tests
