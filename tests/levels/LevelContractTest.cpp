// Every level scene of the build keeps the contract that the game's code relies on.
#include "ball/OrvPlayer.h"
#include "level/DetekcniDeskaMrize.h"
#include "level/OcclusionCulling.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "tests/support/GameFixture.h"
#include "tests/levels/LevelNames.h"

#include <functional>
#include <map>

namespace tests {
namespace {

// Loads the level scenes and checks that the objects, tags and components the game looks up are
// there. A recursive walk, parent before children, feeds a map from tag to objects; the main test
// uses it for counts and to follow each board's demands to crates of the matching colour. The same
// walk drives the culling check. The two smaller fixtures load several scenes in a row, one to add
// up gems and one to compare fog colours from scene to scene.
void visit(platform::Object& object, const std::function<void(platform::Object&)>& f) {
    f(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) visit(*object.child(i), f);
}

// Adds one for each component that casts to T, so a component of a class derived from T counts as
// well.
template <class T>
std::size_t countComponents(const platform::Object& object) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < object.componentCount(); ++i) n += dynamic_cast<T*>(object.component(i)) != nullptr;
    return n;
}

class LevelContractTest : public GameFixture, public ::testing::WithParamInterface<std::string> {
protected:
    /// Every object of the running scene by tag, hidden ones too.
    std::map<std::string, std::vector<platform::Object*>> byTag() {
        // The lists hold plain pointers and describe the scene at the moment of the call, so call
        // it again after loading another scene.
        std::map<std::string, std::vector<platform::Object*>> tags;
        for (platform::Object* root : engine().roots()) visit(*root, [&](platform::Object& o) { tags[o.tag()].push_back(&o); });
        return tags;
    }
};

TEST_P(LevelContractTest, HoldsWhatTheGameReliesOn) {
    load(GetParam());
    step(2);
    platform::Object& ball = object("aPlayer");
    EXPECT_EQ(ball.tag(), "Player");
    EXPECT_EQ(countComponents<platform::AudioSource>(ball), 3u) << "crate, finish and gem sounds";
    // Only the lookup by name matters in these three lines; the returned objects are not used.
    object("LoadingLevel");
    object("FaderPanel");
    object("AutopilotRoute");

    auto* player = ball.getComponent<ball::OrvPlayer>();
    ASSERT_NE(player, nullptr);
    for (const platform::ObjectRef* led : {&player->zelenaled, &player->cervenaled, &player->fialovaled, &player->zlutaled,
                                           &player->modraled, &player->bilaled, &player->azurovaled, &player->oranzovaled}) {
        // The assertion leaves the test at the first null reference, so the renderer check below
        // can dereference the LED.
        ASSERT_NE(led->get(), nullptr) << "an LED of the eight is missing";
        EXPECT_NE(led->get()->getComponent<platform::MeshRenderer>(), nullptr) << led->get()->name();
    }

    // Not const, because operator[] adds an empty list for a tag that no object carries. A missing
    // tag therefore reads as size 0 and fails the check with its own message.
    auto tags = byTag();
    EXPECT_EQ(tags["levelcompleted"].size(), 1u) << "one finish";
    EXPECT_FALSE(tags["deathground"].empty()) << "deadly ground under the course";
    EXPECT_FALSE(tags["resumebox"].empty()) << "checkpoint boxes";
    EXPECT_GE(tags["diamond"].size(), 10u) << "gems";
    EXPECT_FALSE(tags["detekcnideska"].empty()) << "at least one board";
    for (platform::Object* board : tags["detekcnideska"]) {
        auto* desk = board->getComponent<level::DetekcniDeskaMrize>();
        ASSERT_NE(desk, nullptr) << board->name();
        EXPECT_NE(desk->branaCoseOtevira.get(), nullptr) << board->name() << " has no gate";
        // Pairs each demand of the board with the tag of the crate that meets it. A board with
        // needZelena and needModra set asks for at least one zelenabedna and one modrabedna in the
        // scene; where the crates stand is not checked.
        const std::pair<bool, const char*> demands[] = {
            {desk->needZelena, "zelenabedna"}, {desk->needCervena, "cervenabedna"}, {desk->needFialova, "fialovabedna"},
            {desk->needZluta, "zlutabedna"},   {desk->needModra, "modrabedna"},     {desk->needBila, "bilabedna"},
            {desk->needAzurova, "azurovabedna"}, {desk->needOranzova, "oranzovabedna"}};
        for (const auto& [needed, crateTag] : demands) {
            if (needed) {
                EXPECT_FALSE(tags[crateTag].empty()) << board->name() << " wants a colour no crate gives: " << crateTag;
            }
        }
    }

    // Culling switches off only its own object's parts: a drawn part below a culled object must be
    // culled too, or a far windmill's sails would hang in the air without their hub.
    for (platform::Object* root : engine().roots()) {
        visit(*root, [](platform::Object& culled) {
            // Returning here skips only this object. The outer walk still goes on to its children,
            // so a culled object is found at any depth.
            if (!culled.getComponent<level::OcclusionCulling>()) return;
            for (std::size_t i = 0; i < culled.childCount(); ++i) {
                // The inner walk starts at the children and goes all the way down, so a drawn part
                // two levels below the culled object is checked too, even when the object between
                // them has no renderer.
                visit(*culled.child(i), [&](platform::Object& part) {
                    if (part.getComponent<platform::MeshRenderer>()) {
                        EXPECT_NE(part.getComponent<level::OcclusionCulling>(), nullptr)
                            << part.name() << " below the culled " << culled.name() << " stays drawn";
                    }
                });
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelContractTest, ::testing::ValuesIn(allLevelNames()),
                         [](const auto& info) { return info.param; });

// Takes no parameter, so the sum over all levels runs once instead of once per level.
class GemTotalTest : public GameFixture {};

TEST_F(GemTotalTest, OnePlayOfEveryLevelGivesMoreThanFiftyGems) {
    std::size_t gems = 0;
    for (const std::string& name : allLevelNames()) {
        load(name);
        gems += engine().findAllWithTag("diamond").size();
    }
    EXPECT_GT(gems, 50u);
}

class SceneLightTest : public GameFixture {};

TEST_F(SceneLightTest, EachLevelAndTheMenuSetTheirOwnLightAndFog) {
    // The render settings outlive scenes: without its own, a scene would keep the last one's night.
    load("level7");
    step(1);
    // A copy of the colour, which the loads that follow cannot change.
    const platform::Color night = engine().render().fogColor();
    load("level0");
    step(1);
    const platform::Color menu = engine().render().fogColor();
    // Each colour is compared with that of the scene loaded just before it, level0 with level7 and
    // then level1 with level0, because a scene that sets no fog would show its predecessor's.
    EXPECT_NE(menu, night);
    load("level1");
    step(1);
    EXPECT_NE(engine().render().fogColor(), menu);
    EXPECT_TRUE(engine().render().fog());
}

} // namespace
} // namespace tests
