// A scene's widget tree, read from scene data, becomes the list of rects the screen draws, in
// hierarchy order.
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/ScreenLayoutCache.h"
#include "engine/ui/TextWidget.h"
#include "tests/support/FileScenesFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tests::ui {
namespace {

using platform::ScreenRect;

// "hud": a full-screen panel holding a caption with an icon below it, a hidden panel, a disabled
// image whose rect still holds its child, an object with two widgets, and a second root drawn
// last. "bad": rect fields a designer got wrong.
constexpr const char* hudScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Panel", "anchor": [0, 0, 1, 1], "size": [-40, -40], "color": [0, 0, 0, 0.5]}],
   "children": [
    {"name": "Caption", "components": [{"type": "Text", "text": "Level 1", "fontSize": 30, "align": "right",
      "anchor": [0, 0], "position": [10, 10], "size": [400, 60]}],
     "children": [
      {"name": "Icon", "components": [{"type": "Image", "anchor": [1, 1], "size": [20, 20]}]}
    ]},
    {"name": "Hidden", "active": false, "components": [{"type": "Panel"}],
     "children": [{"name": "Lost", "components": [{"type": "Text", "text": "never"}]}]},
    {"name": "Off", "components": [{"type": "Image", "anchor": [0.5, 1], "position": [0, -10], "size": [200, 100]}],
     "children": [{"name": "Kept", "components": [{"type": "Text", "anchor": [0, 0, 1, 1]}]}]},
    {"name": "Both", "components": [{"type": "Image", "anchor": [1, 0], "size": [50, 50]},
                                    {"type": "Text", "anchor": [1, 0], "size": [80, 30]}]}
  ]},
  {"name": "Fader", "components": [{"type": "Image", "color": [0, 0, 0, 1], "anchor": [0, 0, 1, 1]}]},
  {"name": "Course", "children": [{"name": "Tile"}, {"name": "Tile2"}]}
]})";
// Three faults on two widgets: "Wrong" carries two of them, so the test can see that a bad anchor
// does not stop its bad align from being reported too.
constexpr const char* badScene = R"({"objects": [
  {"name": "Wrong", "components": [{"type": "Text", "anchor": [0, 0, 1], "align": "middle"}]},
  {"name": "Short", "components": [{"type": "Panel", "size": [3]}]}
]})";

// Gives the base fixture each scene as a path and its text, with build.json naming the scenes, so
// a test only has to call load() before it looks up objects.
class ScreenLayout : public FileScenesFixture {
protected:
    ScreenLayout()
        : FileScenesFixture({{"scenes/build.json", R"({"scenes": ["hud", "bad"]})"},
                             {"scenes/hud.json", hudScene},
                             {"scenes/bad.json", badScene}}) {}
    // Throws with the name, so a misspelt or hidden object ends the test with a readable message
    // instead of a null dereference. Inactive objects must be reached through a parent's
    // findChild().
    platform::Object& object(const char* name) {
        platform::Object* found = game->engine().find(name);
        if (!found) throw std::logic_error(std::string("no object ") + name);
        return *found;
    }
    // "Object:Type" for each placed widget, in drawing order.
    static std::vector<std::string> names(const std::vector<engine::ui::PlacedWidget>& placed) {
        std::vector<std::string> out;
        for (const auto& p : placed) {
            // Anything that is neither text nor image is called "Panel", so a scene with another
            // kind of widget would need a new branch here.
            const char* type = dynamic_cast<engine::ui::TextWidget*>(p.component)    ? "Text"
                               : dynamic_cast<engine::ui::ImageWidget*>(p.component) ? "Image"
                                                                                      : "Panel";
            out.push_back(p.component->object().name() + ":" + type);
        }
        return out;
    }
    // Lays the live tree out afresh on each call. The default size is the reference screen, where
    // the scale is 1 and scene numbers equal pixels.
    std::vector<engine::ui::PlacedWidget> layout(int width = 1280, int height = 720) {
        return engine::ui::layoutScreen(game->engine().roots(), width, height);
    }

};

TEST_F(ScreenLayout, RunningWidgetsComeInHierarchyOrderEachInItsParentsRect) {
    load("hud");
    // Only the widget is switched off, not its object, so "Off" leaves the list while its child
    // "Kept" stays in it.
    object("Off").getComponent<platform::Image>()->setEnabled(false);
    const auto placed = layout();
    EXPECT_EQ(names(placed), (std::vector<std::string>{"Hud:Panel", "Caption:Text", "Icon:Image", "Kept:Text",
                                                       "Both:Image", "Both:Text", "Fader:Image"}));
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(placed.size(), 7u);
    // Stretched over the whole screen, the size of -40 is added to the parent's: 1280 - 40 = 1240
    // and 720 - 40 = 680, centred, which leaves 20 on each side.
    EXPECT_EQ(placed[0].rect, (ScreenRect{20, 20, 1240, 680}));
    EXPECT_EQ(placed[1].rect, (ScreenRect{30, 30, 400, 60})) << "the caption sits in the panel's rect";
    // Anchor [1, 1] lines up the far corners: 30 + 400 - 20 = 410 across and 30 + 60 - 20 = 70
    // down.
    EXPECT_EQ(placed[2].rect, (ScreenRect{410, 70, 20, 20})) << "the icon sits in the caption's corner";
    // Half of the panel's width less half of the image's own gives 20 + 620 - 100 = 540; its
    // bottom edge, raised by 10, gives 20 + 680 - 100 - 10 = 590.
    EXPECT_EQ(placed[3].rect, (ScreenRect{540, 590, 200, 100})) << "a disabled image's rect still holds its child";
    EXPECT_EQ(placed[4].rect, (ScreenRect{1210, 20, 50, 50}));
    EXPECT_EQ(placed[5].rect, (ScreenRect{1180, 20, 80, 30})) << "each widget of an object has its own rect";
    EXPECT_EQ(placed[6].rect, (ScreenRect{0, 0, 1280, 720})) << "the later root draws over everything";
    const auto& caption = static_cast<const engine::ui::TextWidget&>(*placed[1].component);
    EXPECT_EQ(caption.fontSize(), 30.0f);
    EXPECT_EQ(caption.align(), engine::ui::TextAlign::Right);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(ScreenLayout, FollowsTheWindowAndWhatTheGameShowsAndHides) {
    load("hud");
    object("Hud").findChild("Hidden")->setActive(true);
    auto placed = layout(2560, 1440);
    // Index 4 follows Hud, Caption, Icon and the Hidden panel itself.
    ASSERT_EQ(names(placed)[4], "Lost:Text") << "a shown panel brings its children";
    // At scale 2 the panel's inset is 40 and the caption's offset 20, so it starts at 60.
    EXPECT_EQ(placed[1].rect, (ScreenRect{60, 60, 800, 120})) << "twice the reference size doubles every rect";
    // Hiding the root takes out its whole subtree, including "Hidden", whose own flag was set to
    // active above.
    object("Hud").setActive(false);
    placed = layout();
    EXPECT_EQ(names(placed), (std::vector<std::string>{"Fader:Image"}));
    object("Fader").getComponent<platform::Image>()->setEnabled(false);
    EXPECT_TRUE(layout().empty());
}

// The kept layout is redone after every change that can move, add or remove a widget, and only
// then: a level's tiles come and go without costing the screen a new layout.
TEST_F(ScreenLayout, TheKeptLayoutIsRedoneExactlyWhenTheWidgetsOrTheScreenChange) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool redone;
        int width = 1280;
    };
    engine::core::Engine* engine = nullptr;
    platform::Object* course = nullptr;  // kept, since a hidden object cannot be found
    // Runs the change and then one frame; the rows that destroy an object use it. The change is
    // captured by copy because the parameter refers to a temporary that is gone by the time the
    // row runs.
    const auto stepped = [&](const std::function<void()>& change) {
        return [&, change] {
            change();
            game->frame(1.0f / 60.0f);
        };
    };
    // The rows share one scene and build on each other, so their order matters: the course is
    // hidden, given a widget while hidden, then shown. The lambdas hold engine and course by
    // reference, and both are still null here. The row that loads a scene comes last because
    // course points into the first load.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a tile hidden", [&] { course->findChild("Tile")->setActive(false); }, false},
        {"an object made", [&] { engine->createObject("Spark"); }, false},
        {"a tile destroyed", stepped([&] { engine->destroy(*course->findChild("Tile2")); }), false},
        {"a tile moved under the panel", [&] { course->findChild("Tile")->setParent(&object("Hud")); }, false},
        {"the course hidden", [&] { course->setActive(false); }, false},
        {"the window resized", [] {}, true, 1920},
        {"a hidden panel shown", [&] { object("Hud").findChild("Hidden")->setActive(true); }, true},
        {"a widget disabled", [&] { object("Both").getComponent<platform::Text>()->setEnabled(false); }, true},
        {"a widget added to the hidden course", [&] { course->addComponent("Text"); }, true},
        {"a widget holder moved", [&] { object("Both").setParent(&object("Fader")); }, true},
        {"the course with a widget shown", [&] { course->setActive(true); }, true},
        {"a widget holder destroyed", stepped([&] { engine->destroy(object("Caption")); }), true},
        {"a scene loaded", [&] { load("hud"); }, true},
    };
    load("hud");
    engine = &game->engine();
    course = &object("Course");
    engine::ui::ScreenLayoutCache cache;
    cache.layout(game->engine(), 1280, 720);
    EXPECT_TRUE(cache.changed()) << "the first layout";
    for (const Case& c : cases) {
        // Settles the cache at the usual size first, so changed() below answers for this row
        // alone. After the 1920 row, for example, the return to 1280 is absorbed here and not
        // blamed on the next change.
        cache.layout(game->engine(), 1280, 720);
        c.change();
        const auto& kept = cache.layout(game->engine(), c.width, 720);
        EXPECT_EQ(cache.changed(), c.redone) << c.name;
        // Compares with a fresh layout, so a cache that wrongly kept its old list fails even where
        // changed() looks right.
        EXPECT_EQ(names(kept), names(layout(c.width, 720))) << c.name;
    }
}

TEST_F(ScreenLayout, FaultyRectFieldsAreReportedOnceAndTheWidgetStillDraws) {
    load("bad");
    // The counts are taken before layout() is called, so the reports come from loading the scene
    // and not from placing the widgets.
    EXPECT_EQ(log.count("Text on \"Wrong\": field \"anchor\": expected 2 numbers (a point) or 4"), 1);
    EXPECT_EQ(log.count("Text on \"Wrong\": field \"align\": expected one of left, center, right, got \"middle\""), 1);
    EXPECT_EQ(log.count("Panel on \"Short\": field \"size\": expected 2 numbers, got 1 number; using the default rect"), 1);
    const auto placed = layout();
    ASSERT_EQ(placed.size(), 2u);
    // (1280 - 100) / 2 = 590 and (720 - 100) / 2 = 310.
    EXPECT_EQ(placed[0].rect, (ScreenRect{590, 310, 100, 100})) << "the default rect: 100 x 100 in the centre";
    EXPECT_EQ(static_cast<const engine::ui::TextWidget&>(*placed[0].component).align(), engine::ui::TextAlign::Left);
}

} // namespace
} // namespace tests::ui
