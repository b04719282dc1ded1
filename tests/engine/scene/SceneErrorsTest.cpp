// Bad scene data is refused by prepare() with one line naming the file, the place and what was expected.
#include "engine/scene/SceneLibrary.h"
#include "tests/engine/scene/TestComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tests::scene {
namespace {

// Feeds faulty files to SceneLibrary and checks the words of each refusal. Faults in a scene, and
// in the templates and layouts it uses, come out of prepare(), so those tests open one good build
// list and prepare many bad scenes from it. Faults in the build list or the resource catalogue
// come out of SceneLibrary::open(), so those tests write the files anew for each row and open them
// again. The last group writes its scenes the same way and goes through both steps, with input
// made too deep, too long or too large.
const std::filesystem::path dataDir = SCENE_TEST_DATA;

// One row of the table below. The name is what prepare() is asked for, and a row passes only when
// the error contains all of its substrings.
struct BadScene {
    const char* scene;
    std::vector<std::string> expected;  // substrings of the error, in any order
};

class SceneErrors : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so the tests may use the
    // library without checking it. It opens although most scenes in the folder are bad, because a
    // scene's faults are reported by prepare().
    void SetUp() override {
        registerTestComponents(registry);
        auto opened = engine::scene::SceneLibrary::open(dataDir / "errors", registry);
        ASSERT_NE(opened.library, nullptr) << opened.error;
        library = std::move(opened.library);
    }

    platform::ComponentRegistry registry;
    std::unique_ptr<engine::scene::SceneLibrary> library;
};

TEST_F(SceneErrors, GoodSceneOfTheSameBuildPrepares) {
    std::string error;
    EXPECT_NE(library->prepare("ok", error), nullptr) << error;
    // Counterpart of the check_ rows in the table below: without it, a check that refused
    // everything would pass them.
    EXPECT_NE(library->prepare("check_passes", error), nullptr) << "a configuration its type's check accepts: " << error;
}

TEST_F(SceneErrors, EachBadFileIsRefusedWithItsPlaceAndExpectation) {
    // A scene must be listed in the folder's build.json to get as far as its own fault;
    // not_in_build is left out of that list on purpose, and listed_but_missing is listed without a
    // file. For whole numbers 2147483648 is the first value past the 32-bit maximum of 2147483647,
    // and 30000000000.0 has no fraction but is still too large. The loop rows spell out the whole
    // chain, back to the template it began with.
    const std::vector<BadScene> table = {
        {"syntax", {"errors/scenes/syntax.json: line 3, column 18: syntax error"}},
        {"duplicate_key", {"duplicate_key.json: key \"speed\" appears twice in one object"}},
        {"unknown_component", {"unknown_component.json: object \"A\"", "unknown component type \"Dor\""}},
        {"unknown_field",
         {"object \"A\", component \"Door\", field \"sped\": unknown field (its fields: speed, count, open"}},
        {"float_as_string",
         {"float_as_string.json: object \"Course/Gate1\", component \"Door\", field \"speed\": expected a number, got \"fast\""}},
        {"int_fraction", {"field \"count\": expected a whole number within 32 bits, got 1.5"}},
        {"int_string", {"field \"count\": expected a whole number within 32 bits, got \"3\""}},
        {"int_exponent", {"field \"count\": expected a whole number within 32 bits, got 30000000000.0"}},
        {"int_too_big", {"field \"count\": expected a whole number within 32 bits, got 2147483648"}},
        {"bool_word", {"field \"open\": expected true or false, got \"yes\""}},
        {"vec3_short", {"field \"offset\": expected [x, y, z], got [1,2]"}},
        {"quat_zero", {"field \"turn\": expected Euler angles [x, y, z] in degrees or a non-zero quaternion"}},
        {"color_range", {"field \"tint\": expected [r, g, b] or [r, g, b, a] with values from 0 to 1, got [255,128,0]"}},
        {"position_wrong", {"object \"A\", key \"position\": expected [x, y, z], got [1,\"2\",3]"}},
        {"dangling_reference",
         {"object \"A\", component \"Door\", field \"target\": no object \"Course/Gate9\" from the scene roots"}},
        {"reference_without_component",
         {"component \"Switch\", field \"door\": object \"Lamp1\" has no component that the field accepts (expected \"Door\")"}},
        {"ambiguous_reference", {"field \"target\": \"Twin\" is ambiguous"}},
        {"dot_outside_template", {"field \"target\": expected an object path", "got \".\""}},
        {"list_item", {"field \"delays\": item 1: expected a number, got \"x\""}},
        {"list_dangling", {"field \"lamps\": no object \"L9\""}},
        {"unknown_template_object", {"object \"A\", key \"template\": unknown template \"Nope\""}},
        {"unknown_template_field", {"field \"spawn\": unknown template \"Nope\""}},
        {"unknown_resource", {"field \"sound\": no sound \"boom\" in the resource catalogue"}},
        {"resource_wrong_kind", {"field \"picture\": no texture \"click\" in the resource catalogue"}},
        {"unknown_object_key", {"object \"A\": unknown key \"positon\" (expected one of: name, tag, active, position"}},
        {"unknown_scene_key", {"unknown_scene_key.json: unknown key \"object\""}},
        {"missing_name", {"object 1: expected an object with a \"name\"", "got {\"tag\":\"Player\"}"}},
        {"name_with_slash", {"object \"A\": child 0: expected an object with a \"name\" (a non-empty string without '/')"}},
        {"template_includes_itself",
         {"template \"Loop\", object \"L/C\", key \"template\": template \"Loop\" includes itself (Loop -> Loop)"}},
        {"templates_include_each_other", {"includes itself (Ping -> Pong -> Ping)"}},
        {"template_path_from_scene",
         {"template \"Gate\", object \"Gate\", component \"Switch\", field \"door\": no object \"Gate/Door\" below the template root"}},
        {"template_defined_twice", {"template \"Crate\" is also defined in", "templates/shared.json"}},
        {"unknown_layout", {"unknown_layout.json: key \"layout\": unknown layout \"nolayout\""}},
        {"layout_uses_layout", {"layouts/nested.json: a layout cannot use another layout"}},
        {"override_missing_path", {"override_missing_path.json: override \"Course/Gate9\": no object has this path"}},
        {"override_missing_component",
         {"override \"Course/Gate1\", component \"Lamp\": the object has no such component"}},
        {"override_repeated_component", {"override \"Speakers\", component \"Speaker\": the object has 2 of these"}},
        {"override_remove_with_keys", {"override \"Course/Gate1\": \"remove\" cannot be combined with other keys"}},
        {"override_after_remove", {"override \"Course/Gate1\": the object was removed by an earlier override"}},
        {"reference_to_removed",
         {"reference_to_removed.json: object \"Extra\", component \"Switch\", field \"door\": no object \"Course/Gate2\""}},
        {"override_field_type",
         {"override \"Course/Gate1\", component \"Door\", field \"speed\": expected a number, got [4]"}},
        {"overrides_in_plain_scene", {"unknown key \"overrides\" (expected one of: templates, objects)"}},
        {"listed_but_missing", {"errors/scenes/listed_but_missing.json: cannot read the file"}},
        {"check_unset_field",
         {"check_unset_field.json: object \"Track/Rail\", component \"Route\": expected at least one point"}},
        {"check_empty_list", {"check_empty_list.json: object \"Rail\", component \"Route\": expected at least one point"}},
        {"check_in_template",
         {"check_in_template.json: template \"Rail\", object \"Rail/Bend\", component \"Route\": expected at least one point"}},
        {"not_in_build", {"errors/scenes/build.json: no scene \"not_in_build\" in \"scenes\""}},
    };
    // One library serves the whole table, so a refused scene must not disturb the ones after it.
    // Expectations are not fatal here, and the scene's name in each message tells which row
    // failed.
    for (const BadScene& row : table) {
        std::string error;
        const auto plan = library->prepare(row.scene, error);
        EXPECT_EQ(plan, nullptr) << "row " << row.scene << ": prepared although the file is bad";
        for (const std::string& part : row.expected) {
            EXPECT_NE(error.find(part), std::string::npos)
                << "row " << row.scene << ": error\n  " << error << "\nlacks\n  " << part;
        }
        EXPECT_EQ(error.find('\n'), std::string::npos) << "row " << row.scene << ": not one line: " << error;
    }
}

// The build list and the catalogue are read when the library opens; their faults stop it there.
class BuildListErrors : public ::testing::Test {
protected:
    // Also right for a test that wrote nothing, since remove_all() does nothing when the folder
    // does not exist.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes both files, opens a library on them and gives back "opened" or the error, so a row
    // can be judged by its text alone. Each stream is a temporary that closes at the end of its
    // line, so the text is on disk before the library reads it. Opening a file this way empties it
    // first, which lets one test call this for row after row in the same folder.
    std::string open(const std::string& build, const std::string& resources) {
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes/build.json") << build;
        std::ofstream(dir / "resources.json") << resources;
        const auto opened = engine::scene::SceneLibrary::open(dir, registry);
        return opened.library ? "opened" : opened.error;
    }

    // The test's name keeps tests that run at the same time in separate processes out of each
    // other's folder. It can be asked for here because the fixture is constructed while its test
    // is the current one.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("scene-build-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    platform::ComponentRegistry registry;
};

TEST_F(BuildListErrors, MissingBuildListNamesTheFile) {
    // Nothing is written first, so the folder itself is missing too, and the error still names the
    // file that was looked for.
    const auto opened = engine::scene::SceneLibrary::open(dir / "nowhere", registry);
    EXPECT_EQ(opened.library, nullptr);
    EXPECT_NE(opened.error.find("nowhere/scenes/build.json: cannot read the file"), std::string::npos) << opened.error;
}

TEST_F(BuildListErrors, EachBadBuildListOrCatalogueIsRefused) {
    // The two texts are written out as scenes/build.json and resources.json. The error must
    // contain the last one.
    struct Row {
        const char* name;
        std::string build;
        std::string resources;
        std::string expected;
    };
    const std::string okResources = "{}";
    // In the syntax row the text is 21 characters long and lacks its closing brace, so the fault
    // is at column 22, where the input ends. Rows about the catalogue's contents name
    // resources.json in the build list. Paths are refused for leaving the folder, for being
    // absolute or for not ending in .json, each in its own row. In the row with a twin of another
    // kind "b" does exist, but as a sound, so finding the name in the catalogue is not enough.
    const std::vector<Row> table = {
        {"syntax", "{\"scenes\": [\"level0\"]", okResources, "scenes/build.json: line 1, column 22"},
        {"no scenes", "{}", okResources, "key \"scenes\": missing"},
        {"empty scenes", "{\"scenes\": []}", okResources, "expected a non-empty array of scene names"},
        {"scene name with dots", "{\"scenes\": [\"../secret\"]}", okResources, "got \"../secret\""},
        {"scene name with slash", "{\"scenes\": [\"a/b\"]}", okResources, "got \"a/b\""},
        {"scene twice", "{\"scenes\": [\"a\", \"a\"]}", okResources, "scene \"a\" is listed twice"},
        {"layout outside", "{\"scenes\": [\"a\"], \"layouts\": {\"x\": \"../x.json\"}}", okResources,
         "key \"layouts\": expected a .json file path inside the assets folder"},
        {"layout absolute", "{\"scenes\": [\"a\"], \"layouts\": {\"x\": \"/etc/x.json\"}}", okResources,
         "got \"/etc/x.json\""},
        {"layout name", "{\"scenes\": [\"a\"], \"layouts\": {\"x.y\": \"scenes/x.json\"}}", okResources,
         "layout name \"x.y\""},
        {"template not json", "{\"scenes\": [\"a\"], \"templates\": [\"scenes/t.txt\"]}", okResources,
         "key \"templates\": expected a .json file path"},
        {"unknown key", "{\"scenes\": [\"a\"], \"scene\": []}", okResources, "unknown key \"scene\""},
        {"resources outside", "{\"scenes\": [\"a\"], \"resources\": \"../r.json\"}", okResources,
         "key \"resources\": expected a .json file path inside the assets folder"},
        {"catalogue section", "{\"scenes\": [\"a\"], \"resources\": \"resources.json\"}", "{\"texture\": {}}",
         "resources.json: unknown key \"texture\" (expected one of: textures, sounds, meshes, clips, textureSets)"},
        {"texture set not an object", "{\"scenes\": [\"a\"], \"resources\": \"resources.json\"}",
         "{\"textureSets\": {\"symbols\": [\"a\"]}}",
         "key \"textureSets\": texture set \"symbols\": expected an object of texture: texture, got [\"a\"]"},
        {"texture set of an unknown texture", "{\"scenes\": [\"a\"], \"resources\": \"resources.json\"}",
         "{\"textures\": {\"b\": \"b.png\"}, \"textureSets\": {\"symbols\": {\"a\": \"b\"}}}",
         "texture set \"symbols\": no texture \"a\" in \"textures\""},
        {"texture set twin of another kind", "{\"scenes\": [\"a\"], \"resources\": \"resources.json\"}",
         "{\"textures\": {\"a\": \"a.png\"}, \"sounds\": {\"b\": \"b.wav\"}, \"textureSets\": {\"symbols\": {\"a\": \"b\"}}}",
         "texture set \"symbols\": \"a\": expected the name of a texture in \"textures\", got \"b\""},
        {"catalogue file outside", "{\"scenes\": [\"a\"], \"resources\": \"resources.json\"}",
         "{\"sounds\": {\"boom\": \"../boom.wav\"}}",
         "resources.json: key \"sounds\": resource \"boom\": expected a file path inside the assets folder"},
    };
    // A row that is wrongly accepted gives "opened", which contains none of the expected texts and
    // so fails here.
    for (const Row& row : table) {
        const std::string result = open(row.build, row.resources);
        EXPECT_NE(result.find(row.expected), std::string::npos)
            << "row " << row.name << ": got\n  " << result << "\nexpected it to contain\n  " << row.expected;
    }
}

} // namespace
} // namespace tests::scene

namespace tests::scene {
namespace {

// Files no level designer writes, made to break the reader: each is refused with one short line.
class HostileScenes : public BuildListErrors {
protected:
    // The scenes below use Door, so its type must be known, or the refusal would be about the type
    // and not about the value. The inherited TearDown() still removes the folder.
    void SetUp() override { registerTestComponents(registry); }

    // Goes through both steps for one scene named "s" and gives back "prepared" or the first
    // error. open() writes the build list and drops its library on return, so a second one is
    // opened once the scene's file is in place. The error is read only after prepare() has
    // returned null and filled it.
    std::string prepare(const std::string& scene) {
        const std::string opened = open(R"({"scenes": ["s"]})", "{}");
        if (opened != "opened") return opened;
        std::ofstream(dir / "scenes/s.json") << scene;
        auto library = engine::scene::SceneLibrary::open(dir, registry).library;
        std::string error;
        return library->prepare("s", error) ? "prepared" : error;
    }
};

std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST_F(HostileScenes, DeepNestingHugeValuesAndLongTemplateChainsAreOneShortLine) {
    // T0 holds T1, which holds T2, and so on to T39.
    std::string templates;
    // T0 comes out as "T0": {"name": "N", "children": [{"name": "C", "template": "T1"}]}, and T39
    // has no child, which ends the chain without a loop. The text itself is only a few levels
    // deep, so it is the limit on templates that must stop it and not the one on nesting.
    for (int i = 0; i < 40; ++i) {
        if (i > 0) templates += ',';
        templates.append("\"T").append(std::to_string(i)).append("\": {\"name\": \"N\"");
        if (i < 39) {
            templates.append(", \"children\": [{\"name\": \"C\", \"template\": \"T");
            templates.append(std::to_string(i + 1)).append("\"}]");
        }
        templates += '}';
    }
    // Well-formed JSON, so its depth is the only fault. Each child adds an object and an array,
    // two levels, to the two of the outer text: 31 children reach level 64 and the next one passes
    // it.
    const std::string deepChildren =
        R"({"objects": [)" + repeated(R"({"name": "A", "children": [)", 20000) + R"({"name": "B"})" +
        repeated("]}", 20000) + "]}";
    struct Row {
        const char* name;
        std::string scene;
        std::string expected;
    };
    // The nested arrays are never closed, yet the depth is what gets reported, so reading stops at
    // the limit and does not go on to the end. The two large numbers fail at different places:
    // 1e400 does not fit a double and is refused while parsing, whereas 1e39 does fit one but is
    // past the largest float, about 3.4e38, and is refused by the field. The value with 100,000
    // items must be cut off in the message. In the template chain T32 is the 33rd, one more than
    // allowed.
    const std::vector<Row> table = {
        {"50,000 nested arrays", repeated("[", 50000), "scenes/s.json: nested deeper than 64 levels"},
        {"children 20,000 deep", deepChildren, "scenes/s.json: nested deeper than 64 levels"},
        {"a deep field value",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "speed": )" + repeated("[", 30000) + "1" +
             repeated("]", 30000) + "}]}]}",
         "scenes/s.json: nested deeper than 64 levels"},
        {"a number past a double", R"({"objects": [{"name": "A", "components": [{"type": "Door", "speed": 1e400}]}]})",
         "scenes/s.json: number overflow parsing '1e400'"},
        {"a float past a float", R"({"objects": [{"name": "A", "components": [{"type": "Door", "speed": 1e39}]}]})",
         "field \"speed\": expected a number, got 1e+39"},
        {"a 100,000-item value",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "speed": [)" + repeated("0,", 99999) + "0]}]}]}",
         "field \"speed\": expected a number, got [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,..."},
        {"40 templates each inside the next",
         std::string("{\"templates\": {").append(templates).append(R"(}, "objects": [{"name": "R", "template": "T0"}]})"),
         "templates are nested more than 32 deep (T0 -> ... -> T32)"},
    };
    for (const Row& row : table) {
        const std::string result = prepare(row.scene);
        // Only the first 300 characters are shown on failure, so that a message which did repeat
        // its input would not flood the output.
        EXPECT_NE(result.find(row.expected), std::string::npos)
            << "row " << row.name << ": got\n  " << result.substr(0, 300) << "\nexpected it to contain\n  " << row.expected;
        // The scene with children 20,000 deep is about 580,000 characters long, so an error that
        // quoted its input in full would be far past this limit.
        EXPECT_LT(result.size(), 400u) << "row " << row.name << ": the line should stay short";
        EXPECT_EQ(result.find('\n'), std::string::npos) << "row " << row.name;
    }
    EXPECT_NE(open(repeated("[", 50000), "{}").find("scenes/build.json: nested deeper than 64 levels"), std::string::npos)
        << "the build list goes through the same reader";
}

} // namespace
} // namespace tests::scene
