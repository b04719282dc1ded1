// The first-start defaults: which keys a fresh installation gets, and when each is saved.
#include "controller/FirstStart.h"
#include "engine/core/SeededRandom.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/GameFixture.h"
#include "tests/controller/RecordingStore.h"

#include <gtest/gtest.h>

#include <regex>

namespace tests {
namespace {

using Value = RecordingStore::Value;
using Events = std::vector<std::string>;

// Checks the first-start defaults on two levels. The first tests call applyFirstStartDefaults on a
// recording store, which keeps the sequence of writes and saves so that their order can be
// compared. The later ones start the whole game and open the save file through a second store,
// which shows what really reached the disk. In both, the presence of a key decides whether a
// default is written, so values already in the store survive.
struct DefaultsCase {
    const char* name;
    std::map<std::string, Value, std::less<>> before;
    Events events;
};

// Every written default has its own save directly behind it, in a fixed order. The third case
// holds "google" as 0 and gets no write for it: a stored zero counts as present.
TEST(FirstStartDefaults, SaveRightAfterEachDefaultThatWasWritten) {
    const std::vector<DefaultsCase> cases = {
        {"fresh store", {},
         {"set deviceID", "save", "set controlType", "save", "set level1e", "save", "set google", "save"}},
        {"only the identifier missing",
         {{"controlType", 3}, {"level1e", 1}, {"google", 1}},
         {"set deviceID", "save"}},
        {"identifier and google present",
         {{"deviceID", std::string("abcdEFGH")}, {"google", 0}},
         {"set controlType", "save", "set level1e", "save"}},
        {"everything present",
         {{"deviceID", std::string("abcdEFGH")}, {"controlType", 6}, {"level1e", 1}, {"google", 0}},
         {}},
    };
    for (const DefaultsCase& c : cases) {
        RecordingStore store;
        // The starting values are assigned directly, not through the store's setters, so the event
        // list holds only what the tested function does.
        store.values = c.before;
        // A fixed seed makes the drawn identifier the same on each run of the test.
        engine::core::SeededRandom random(7);
        RecordingLog log;
        controller::applyFirstStartDefaults(store, random, log);
        EXPECT_EQ(store.events, c.events) << c.name;
        for (const auto& [key, value] : c.before) EXPECT_EQ(store.values.at(key), value) << c.name << ": " << key;
    }
}

TEST(FirstStartDefaults, KeepWhatTheStoreHolds) {
    RecordingStore store;
    store.values = {{"deviceID", std::string("Zz09Zz09")}, {"controlType", 5}};
    engine::core::SeededRandom random(7);
    RecordingLog log;
    const controller::StartupValues values = controller::applyFirstStartDefaults(store, random, log);
    EXPECT_EQ(values.deviceID, "Zz09Zz09");
    EXPECT_EQ(values.controlType, 5);
    // The identifier is logged only when it is drawn, so a stored one leaves no line.
    EXPECT_EQ(log.count("DEVICE ID"), 0);
}

TEST(FirstStartDefaults, DrawAnIdentifierOfEightLettersAndDigitsAndLogIt) {
    RecordingStore store;
    engine::core::SeededRandom random(7);
    RecordingLog log;
    const controller::StartupValues values = controller::applyFirstStartDefaults(store, random, log);
    // regex_match has to cover the whole string, so seven or nine characters would fail as well as
    // a wrong character.
    EXPECT_TRUE(std::regex_match(values.deviceID, std::regex("[A-Za-z0-9]{8}"))) << values.deviceID;
    EXPECT_EQ(std::get<std::string>(store.values.at("deviceID")), values.deviceID);
    EXPECT_EQ(values.controlType, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "info: DEVICE ID: " + values.deviceID);
}

using FirstStart = GameFixture;

// What another process would find in the save file right now: only what was saved.
engine::store::StoredValues durableValues(const std::filesystem::path& save) {
    // The reader writes to a log of its own, so its messages cannot mix with the lines that a test
    // counts in the fixture's log.
    RecordingLog quiet;
    engine::store::SqliteStore reader(save, quiet);
    return reader.values();
}

TEST_F(FirstStart, AFreshInstallationHasExactlyTheDefaultsAndAllAreSaved) {
    load("level0");
    // Read straight after the load with no frame in between, so the defaults must be saved by the
    // time the scene has started.
    const engine::store::StoredValues saved = durableValues(savePath());
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved) keys.push_back(key);
    // Compared as a whole, so an additional key fails the test just as a missing one does.
    EXPECT_EQ(keys, (std::vector<std::string>{"controlType", "deviceID", "google", "level1e"}));
    // The stored type is compared along with the value: an integer 1 matches, a float 1 would not.
    EXPECT_EQ(saved.at("controlType"), engine::store::StoredValue(1));
    EXPECT_EQ(saved.at("level1e"), engine::store::StoredValue(1));
    EXPECT_EQ(saved.at("google"), engine::store::StoredValue(0));
    EXPECT_EQ(std::get<std::string>(saved.at("deviceID")), ui().deviceID);
    EXPECT_EQ(ui().deviceID.size(), 8u);
    EXPECT_EQ(ui().controlType, 1);
}

TEST_F(FirstStart, ASecondStartChangesNothing) {
    load("level0");
    step(10);
    const std::string id = ui().deviceID;
    const engine::store::StoredValues first = durableValues(savePath());
    // The second start goes into a level instead of the menu, so the defaults have to hold
    // whichever scene comes first.
    relaunch();
    load("level1e");
    step(10);
    EXPECT_EQ(ui().deviceID, id);
    EXPECT_EQ(durableValues(savePath()), first);
    // One line for both starts together shows that the second start drew no new identifier.
    EXPECT_EQ(log.count("DEVICE ID: "), 1);
}

// All three values are set before the load, since the controller takes them over while the scene
// starts. No frame is needed before they can be read, not even for the gem text.
TEST_F(FirstStart, TheControllerTakesGemsSkinAndControlTypeFromTheStore) {
    store().setInt("totalGems", 12);
    store().setInt("activeshopball", 3);
    store().setInt("controlType", 4);
    load("level1e");
    EXPECT_EQ(ui().totalGems, 12);
    EXPECT_EQ(ui().gemText->text(), "12");
    EXPECT_EQ(ui().activeShopBall, 3);
    EXPECT_EQ(ui().controlType, 4);
}

TEST_F(FirstStart, WithoutGemsInTheStoreTheConfiguredValuesStay) {
    load("level1e");
    EXPECT_EQ(ui().totalGems, 0);
    EXPECT_EQ(ui().gemText->text(), "0");
    EXPECT_EQ(ui().activeShopBall, 1);
    // Reading an absent value must not write it. The 0 and 1 above come from the controller's own
    // configuration and leave no key behind.
    EXPECT_FALSE(store().hasKey("totalGems"));
    EXPECT_FALSE(store().hasKey("activeshopball"));
}

} // namespace
} // namespace tests
