// The Replays panel lists the kept plays newest first, pages through them, deletes one and asks to watch one.
#include "engine/replay/ReplayBook.h"
#include "engine/replay/ReplayToWatch.h"
#include "menus/ReplaysPanel.h"
#include "tests/engine/replay/KeptReplay.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

#include <string>

namespace tests {
namespace {

// Keeps replays in a book beside the save, opens the panel through the menu, and checks its rows,
// its pages, deletion and watching. The book is filled before the scene loads, so that the panel
// finds the replays. The ids are in the order of keeping while the rows run the other way, newest
// at row 0, so a test must convert between the two. Whether a watch was asked for is read back
// from the session's local replays.
class ReplaysPanelTest : public MenuFixture {
protected:
    void openReplays(int kept) {
        std::string error;
        auto book = engine::replay::ReplayBook::open(engine::replay::ReplayBook::besideSave(savePath()), log, error);
        ASSERT_TRUE(book) << error;
        // Even i gives a finished level1e and odd i an unfinished level3h, so neighbouring rows
        // differ; 1000 + i grows, which makes a later replay a newer one.
        for (int i = 0; i < kept; ++i) ids.push_back(keepReplay(*book, i % 2 ? "level3h" : "level1e", 1000 + i, i % 2 == 0 ? std::optional(125.4) : std::nullopt));
        store().setInt("result_gdpr", 1);
        load("level0");
        step(2);
        press({"ReplaysButton"});
    }
    platform::Object& row(int n) { return *object("Menus").findChild("Replays/Row" + std::to_string(n)); }
    std::string caption(int n) { return row(n).findChild("Caption")->getComponent<platform::Text>()->text(); }
    std::string page() { return object("Menus").findChild("Replays/Page")->getComponent<platform::Text>()->text(); }

    std::vector<std::int64_t> ids;
};

TEST_F(ReplaysPanelTest, ListsTheNewestFirstAndTurnsThePage) {
    openReplays(10);
    EXPECT_TRUE(row(0).activeSelf());
    // Of ten replays the newest has i = 9, which is odd, so row 0 shows level3h; row 1 has i = 8
    // and shows level1e.
    EXPECT_NE(caption(0).find("Level 3 (Hard)"), std::string::npos) << caption(0);
    EXPECT_NE(caption(0).find("2:05   unfinished"), std::string::npos) << caption(0);
    EXPECT_NE(caption(1).find("Level 1 (Easy)"), std::string::npos) << caption(1);
    // The spaces before the word matter: without them "unfinished" would match as well.
    EXPECT_NE(caption(1).find("   finished"), std::string::npos) << caption(1);
    EXPECT_EQ(page(), "Page 1 of 2");
    EXPECT_FALSE(object("Menus").findChild("Replays/Empty")->activeSelf());
    press({"Older"});
    EXPECT_EQ(page(), "Page 2 of 2");
    EXPECT_TRUE(row(1).activeSelf());
    // A page holds eight rows, so ten replays leave two for the second page, on rows 0 and 1.
    EXPECT_FALSE(row(2).activeSelf()) << "two replays on the last page";
    press({"Newer"});
    EXPECT_EQ(page(), "Page 1 of 2");
}

TEST_F(ReplaysPanelTest, DeletesTheReplayOnItsRowAndSaysWhenNoneIsLeft) {
    openReplays(1);
    EXPECT_FALSE(row(1).activeSelf());
    auto* panel = object("Menus").findChild("Replays")->getComponent<menus::ReplaysPanel>();
    panel->Delete(0);
    // The deletion has to reach the engine's list and also refresh the open panel, with no
    // reopening in between.
    EXPECT_TRUE(engine().replays()->list().empty());
    EXPECT_FALSE(row(0).activeSelf());
    EXPECT_TRUE(object("Menus").findChild("Replays/Empty")->activeSelf());
}

TEST_F(ReplaysPanelTest, WatchingAsksTheDeviceForTheReplayOnTheRow) {
    openReplays(3);
    auto* panel = object("Menus").findChild("Replays")->getComponent<menus::ReplaysPanel>();
    // No watcher has been set so far, so the choice ends in a refusal on the panel and no request
    // is left behind.
    panel->Watch(0);
    EXPECT_FALSE(game().session().localReplays().watchAsked()) << "a device that cannot watch is not asked";
    ASSERT_TRUE(object("Menus").findChild("Replays/Refusal")->activeSelf()) << "the row said nothing";
    EXPECT_EQ(object("Menus").findChild("Replays/Refusal")->getComponent<platform::Text>()->text(),
              "Replays cannot be watched on this device");
    bool ended = false;
    // Setting a callback is what makes this device able to watch; it runs once a replay has been
    // accepted.
    game().session().localReplays().watchWith([&ended] { ended = true; });
    panel->Watch(1);
    EXPECT_TRUE(ended);
    // With three kept, rows 0, 1 and 2 hold ids[2], ids[1] and ids[0], so row 1 is the middle one.
    EXPECT_EQ(game().session().localReplays().watchAsked(), ids[1]);
}

// A replay that cannot be played is refused where it was chosen, in place of the hint, and the
// menu stays; the hint is back when the panel shows again.
TEST_F(ReplaysPanelTest, AReplayThatCannotPlayIsRefusedOnThePanel) {
    std::string error;
    {
        // The block closes this book before openReplays opens the one at the same path.
        auto book = engine::replay::ReplayBook::open(engine::replay::ReplayBook::besideSave(savePath()), log, error);
        ASSERT_TRUE(book) << error;
        // The last argument names a build other than this one, which is what makes the replay
        // unplayable here.
        keepReplay(*book, "level2", 5000, 61.0, "0123456789ab");
    }
    // Zero adds nothing and only opens the panel, so the replay kept above is alone on row 0.
    openReplays(0);
    bool ended = false;
    game().session().localReplays().watchWith([&ended] { ended = true; });
    const auto on = [this](const char* part) { return object("Menus").findChild(std::string("Replays/") + part)->activeSelf(); };
    EXPECT_TRUE(on("Hint"));
    EXPECT_FALSE(on("Refusal"));
    press({"Row0"});
    EXPECT_FALSE(ended) << "the menu stays";
    EXPECT_FALSE(game().session().localReplays().watchAsked());
    EXPECT_FALSE(on("Hint"));
    ASSERT_TRUE(on("Refusal"));
    EXPECT_EQ(object("Menus").findChild("Replays/Refusal")->getComponent<platform::Text>()->text(),
              "Recorded by another version of the game: only that version can play it back");
    EXPECT_NE(log.count("error: replay 1 was recorded by build 0123456789ab and this is build " +
                        engine::replay::buildId() + ": only the build that recorded a replay can play it back"),
              0);
    press({"Back", "ReplaysButton"});
    EXPECT_TRUE(on("Hint"));
    EXPECT_FALSE(on("Refusal"));
}

} // namespace
} // namespace tests
