// The build's scene files: the engine's SceneSource, reading JSON scenes from the assets folder.
#include "engine/scene/SceneLibrary.h"

#include "engine/scene/ConfigurationCheck.h"
#include "engine/scene/FilePlan.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/LayoutOverrides.h"
#include "engine/scene/LinkResolver.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/TreeReader.h"

#include <algorithm>
#include <deque>
#include <set>

namespace engine::scene {

using nlohmann::json;

namespace {

// Opens the build's manifest and resource catalogue once, then turns a scene name into a checked
// plan on each prepare. Each call gathers its files in a Reading, where documents and shown names
// grow together and share an index. Templates from the scene, its layout and the shared files are
// collected before objects are read; then the tree is assembled, its links are resolved and its
// configurations checked. Scene and JSON errors travel as exceptions and become text in open and
// prepare.
const json emptyArray = json::array();

// The fallback array has static lifetime, so the returned reference stays valid when the key is
// absent. A missing "objects" or "overrides" is thus read as an empty list.
const json& member(const json& document, const char* key) {
    const auto it = document.find(key);
    return it == document.end() ? emptyArray : *it;
}

// The files one prepare() reads and the templates they define.
struct Reading {
    explicit Reading(const std::filesystem::path& dir) : assetsDir(dir) {}

    const std::filesystem::path& assetsDir;
    std::vector<std::string> files;  // shown names, by source index
    std::deque<json> documents;      // stable addresses for TemplateSource
    std::map<std::string, TemplateSource, std::less<>> templates;
    std::set<std::string, std::less<>> templateNames;

    // Reads a file named by build.json (or a scene name checked against it), relative to assets.
    const json& load(const std::string& relative) {
        std::string shownName = (assetsDir / relative).generic_string();
        documents.push_back(readJsonFile(assetsDir / relative, shownName));
        // The name is added after the file has been read, so a failed read adds neither name nor
        // document and the two stay in step.
        files.push_back(std::move(shownName));
        return documents.back();
    }
    int lastSource() const { return static_cast<int>(files.size()) - 1; }
    ErrorPlace lastPlace() const { return ErrorPlace{.file = files.back()}; }

    void addTemplates(const json& document) {
        // The source is that of the last file loaded, so a document's templates have to be added
        // before the next load.
        const int source = lastSource();
        const auto list = document.find("templates");
        if (list == document.end()) return;
        ErrorPlace place = lastPlace();
        place.key = "templates";
        if (!list->is_object()) place.fail("expected an object of template name: object, got " + describeJson(*list));
        for (const auto& [name, body] : list->items()) {
            if (name.empty()) place.fail("a template name is empty");
            // On a duplicate try_emplace keeps the first definition, so its source gives the
            // earlier file while place names the current one. The stored pointer refers into
            // documents, which must outlive its use.
            const auto [it, added] = templates.try_emplace(name, TemplateSource{&body, source});
            if (!added) {
                place.fail("template \"" + name + "\" is also defined in " +
                           files[static_cast<std::size_t>(it->second.source)]);
            }
            templateNames.insert(name);
        }
    }
};

// Reads the layout that a layered scene names; only names listed under "layouts" are opened.
const json& loadLayout(const json& scene, const BuildManifest& manifest, Reading& reading) {
    // The key must exist, since a const JSON object cannot be indexed with a missing key; read
    // calls this for layered scenes alone.
    const json& layoutName = scene["layout"];
    const auto entry =
        layoutName.is_string() ? manifest.layouts.find(layoutName.get<std::string>()) : manifest.layouts.end();
    if (entry == manifest.layouts.end()) {
        // The layout has not been loaded yet, so the last place is still the scene that named it.
        ErrorPlace place = reading.lastPlace();
        place.key = "layout";
        place.fail("unknown layout " + describeJson(layoutName) + " (expected a name from \"layouts\" in build.json)");
    }
    const json& layout = reading.load(entry->second);
    // Tested before the general key check so that a nested layout gets its own message.
    if (layout.is_object() && layout.contains("layout")) reading.lastPlace().fail("a layout cannot use another layout");
    checkKeys(layout, {"templates", "objects"}, reading.lastPlace(), "a layout");
    reading.addTemplates(layout);
    return layout;
}

} // namespace

SceneLibrary::SceneLibrary(std::filesystem::path assetsDir, const platform::ComponentRegistry& registry,
                           BuildManifest manifest, ResourceCatalogue resources)
    : assetsDir_(std::move(assetsDir)), registry_(registry), manifest_(std::move(manifest)),
      resources_(std::move(resources)) {}

OpenedSceneLibrary SceneLibrary::open(std::filesystem::path assetsDir, const platform::ComponentRegistry& registry) {
    try {
        BuildManifest manifest =
            BuildManifest::read(assetsDir / "scenes/build.json", (assetsDir / "scenes/build.json").generic_string());
        ResourceCatalogue resources;
        if (!manifest.resourcesFile.empty()) {
            resources = ResourceCatalogue::read(assetsDir / manifest.resourcesFile,
                                                (assetsDir / manifest.resourcesFile).generic_string());
        }
        // The reads above still need assetsDir, so it is moved only here. Plain new is used
        // because make_unique could not call the private constructor.
        return {std::unique_ptr<SceneLibrary>(
                    new SceneLibrary(std::move(assetsDir), registry, std::move(manifest), std::move(resources))),
                {}};
    } catch (const SceneError& e) {
        return {nullptr, e.what()};
    } catch (const json::exception& e) {
        return {nullptr, (assetsDir / "scenes/build.json").generic_string() + ": " + e.what()};
    }
}

// On success error is left as it was, so the returned pointer tells whether the call failed.
// Exceptions of other kinds pass through.
std::unique_ptr<core::ScenePlan> SceneLibrary::prepare(std::string_view name, std::string& error) {
    try {
        return read(name);
    } catch (const SceneError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        error = "scene \"" + std::string(name) + "\": " + e.what();
    }
    return nullptr;
}

std::optional<std::filesystem::path> SceneLibrary::resourceFile(platform::ResourceKind kind,
                                                               std::string_view name) const {
    const std::string* file = resources_.file(kind, name);
    if (!file) return std::nullopt;
    return assetsDir_ / *file;
}

std::unique_ptr<core::ScenePlan> SceneLibrary::read(std::string_view name) const {
    const auto& scenes = manifest_.scenes;
    // The name becomes part of a file path below, so it must first equal a listed scene.
    if (std::find(scenes.begin(), scenes.end(), name) == scenes.end()) {
        throw SceneError((assetsDir_ / "scenes/build.json").generic_string() + ": no scene \"" + std::string(name) +
                         "\" in \"scenes\"");
    }
    Reading reading(assetsDir_);
    const json& scene = reading.load("scenes/" + std::string(name) + ".json");
    const int sceneSource = reading.lastSource();
    const bool layered = scene.is_object() && scene.contains("layout");
    if (layered) {
        checkKeys(scene, {"layout", "overrides", "templates", "objects"}, reading.lastPlace(), "a scene");
    } else {
        checkKeys(scene, {"templates", "objects"}, reading.lastPlace(), "a scene");
    }
    reading.addTemplates(scene);
    const json* layout = layered ? &loadLayout(scene, manifest_, reading) : nullptr;
    // Taken before the template files move the last source on: in a layered scene the scene is
    // source 0, the layout 1, and template files follow from 2.
    const int layoutSource = reading.lastSource();
    for (const std::string& file : manifest_.templateFiles) {
        const json& shared = reading.load(file);
        checkKeys(shared, {"templates"}, reading.lastPlace(), "a template file");
        reading.addTemplates(shared);
    }

    const FieldReader fields(registry_, resources_, reading.templateNames);
    TreeReader reader(registry_, fields, reading.files, reading.templates);
    ObjectTree tree;
    if (layout) {
        reader.readRoots(member(*layout, "objects"), layoutSource, tree);
        // Overrides run while the tree holds the layout's objects alone, so they cannot reach the
        // scene's own objects, which are added next.
        applyLayoutOverrides(member(scene, "overrides"), sceneSource, reading.files.front(), tree, reader, registry_);
    }
    reader.readRoots(member(scene, "objects"), sceneSource, tree);
    // Templates that no object uses are read too, so an error in one still stops the scene.
    reader.readAllTemplates();
    auto templates = reader.takeTemplates();
    for (auto& [templateName, templateTree] : templates) {
        resolveLinks(templateTree, registry_, reading.files, templateName);
        const auto defined = reading.templates.find(templateName);
        const int templateSource = defined == reading.templates.end() ? sceneSource : defined->second.source;
        checkConfigurations(templateTree, reading.files, templateSource, templateName);
    }
    // Resolving waits until overrides and additions are done, because removing or adding objects
    // would change which index a path leads to.
    resolveLinks(tree, registry_, reading.files, {});
    checkConfigurations(tree, reading.files, sceneSource, {});
    return std::make_unique<FilePlan>(std::move(tree), std::move(templates));
}

} // namespace engine::scene
