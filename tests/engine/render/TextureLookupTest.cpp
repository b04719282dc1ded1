// Texture names from scene data reach files only through the build's resource catalogue.
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tests::render {
namespace {

using platform::ResourceKind;

// Opening a file does not create its folders, so they are made first. The stream is a temporary
// that closes at the end of its statement, so the text is in the file before a library reads it.
void write(const std::filesystem::path& path, const char* text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// These tests use real files in a temporary folder, since the point is how names turn into paths.
// The constructor writes the build and its scene, and open() adds the catalogue that a test wants
// to try.
class TextureLookup : public ::testing::Test {
protected:
    // The build names resources.json, which does not exist until open() writes it, so a test has
    // to go through open() to get a library.
    TextureLookup() {
        engine::runtime::registerComponents(registry, {});
        write(assets() / "scenes/build.json", R"({"scenes": ["a"], "resources": "resources.json"})");
        write(assets() / "scenes/a.json", R"({"objects": [
          {"name": "Floor", "components": [{"type": "MeshRenderer", "texture": "floor"}]}]})");
    }
    std::filesystem::path assets() const { return dir.path() / "assets"; }
    // The catalogue is written over the previous one and a fresh library is opened, so a test may
    // call this repeatedly. The result holds either a library or an error text.
    engine::scene::OpenedSceneLibrary open(const char* catalogue) {
        write(assets() / "resources.json", catalogue);
        return engine::scene::SceneLibrary::open(assets(), registry);
    }

    TempDir dir;
    platform::ComponentRegistry registry;
};

TEST_F(TextureLookup, NamesMapToCatalogueFilesOfTheirOwnKindOnly) {
    const auto opened = open(R"({"textures": {"floor": "textures/floor_1.png", "UI Fader": "ui/fader.png"},
                                 "sounds": {"click": "sounds/click.wav"}})");
    // The library is dereferenced next, so the test has to stop here if opening failed, with the
    // error as its message.
    ASSERT_TRUE(opened.library) << opened.error;
    const auto& library = *opened.library;
    EXPECT_EQ(library.resourceFile(ResourceKind::Texture, "floor"), assets() / "textures/floor_1.png");
    EXPECT_EQ(library.resourceFile(ResourceKind::Texture, "UI Fader"), assets() / "ui/fader.png")
        << "names are free text";
    EXPECT_FALSE(library.resourceFile(ResourceKind::Texture, "click")) << "a sound is not a texture";
    EXPECT_FALSE(library.resourceFile(ResourceKind::Texture, "textures/floor_1.png")) << "a file is not a name";
    EXPECT_FALSE(library.resourceFile(ResourceKind::Texture, "")) << "the empty name is \"not set\"";
    EXPECT_FALSE(library.resourceFile(ResourceKind::Texture, "Floor")) << "names are case-sensitive";
}

TEST_F(TextureLookup, CatalogueFilesThatLeaveTheAssetsFolderAreRefusedAtOpen) {
    // The cases are a step up out of the folder, an absolute path, a path that goes one folder
    // down and two up, and an empty part between two slashes, which is refused although it climbs
    // nowhere.
    for (const char* file : {"../secret.png", "/etc/passwd", "textures/../../x.png", "textures//x.png"}) {
        const std::string catalogue = std::string(R"({"textures": {"floor": ")") + file + "\"}}";
        const auto opened = open(catalogue.c_str());
        EXPECT_FALSE(opened.library) << file;
        // The error names the catalogue entry, so whoever edits the file can find the faulty line.
        EXPECT_NE(opened.error.find("resource \"floor\": expected a file path inside the assets folder"), std::string::npos)
            << file << ": " << opened.error;
    }
}

TEST_F(TextureLookup, AChosenTextureSetDrawsItsTwinsAndLeavesTheNamesAndOtherTexturesAlone) {
    // A texture set maps names to names, not to files: in "marked", floor stands for floorx, which
    // has its own file in the catalogue.
    const auto opened = open(R"({"textures": {"floor": "f.png", "floorx": "fx.png", "wall": "w.png"},
                                 "textureSets": {"marked": {"floor": "floorx"}}})");
    ASSERT_TRUE(opened.library) << opened.error;
    RecordingLog log;
    // The log and the opened library are declared before the game, so they are destroyed after it.
    engine::headless::HeadlessGame game(log, dir.path() / "save.db", registry, *opened.library, {});
    auto& render = game.render();
    const platform::TextureRef floor{"floor"}, wall{"wall"};
    struct Row {
        const char* set;
        const char* floorDrawn;
    };
    // The rows run in order on one game. An unknown set straight after "marked" must bring back
    // the plain floor, and so must the empty name at the end.
    for (const Row& row : {Row{"", "floor"}, Row{"marked", "floorx"}, Row{"no such set", "floor"}, Row{"", "floor"}}) {
        platform::RenderSettings& settings = render;
        settings.setTextureSet(row.set);
        // The name reads back as it was given, even when no such set exists; the fallback happens
        // when a texture is looked up.
        EXPECT_EQ(settings.textureSet(), row.set);
        EXPECT_EQ(render.drawnTexture(floor).name, row.floorDrawn) << "set \"" << row.set << "\"";
        EXPECT_EQ(render.drawnTexture(wall).name, "wall") << "set \"" << row.set << "\": no twin, drawn as named";
        EXPECT_EQ(render.drawnTexture(platform::TextureRef{}).name, "") << "no texture stays none";
    }
}

} // namespace
} // namespace tests::render
