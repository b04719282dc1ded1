// The build's list of scenes, layouts, shared templates and resource catalogue (build.json).
#include "engine/scene/BuildManifest.h"

#include "engine/scene/JsonFile.h"
#include "engine/scene/SafeNames.h"
#include "engine/scene/SceneError.h"

#include <algorithm>

namespace engine::scene {

namespace {
// Checks one manifest value and returns it as a path. Only the text is judged: whether the file
// exists is not looked at here.
std::string jsonFilePath(const nlohmann::json& value, const ErrorPlace& place) {
    // The type comes first because get_ref throws the JSON library's own error on a non-string,
    // which would lack the place in the manifest. Like the other checks here, it counts on fail
    // not returning.
    if (!value.is_string()) place.fail("expected a file path, got " + describeJson(value));
    const std::string& path = value.get_ref<const std::string&>();
    // The suffix is compared exactly, so "menu.json" can pass while "menu.JSON" is refused.
    if (!isContainedPath(path) || !path.ends_with(".json")) {
        place.fail("expected a .json file path inside the assets folder (no \"..\", no leading '/'), got " +
                   describeJson(value));
    }
    return path;
}

std::vector<std::string> readScenes(const nlohmann::json& json, ErrorPlace place) {
    // The place is this function's own copy, so the key set here does not reach the caller's.
    place.key = "scenes";
    const auto scenes = json.find("scenes");
    if (scenes == json.end()) place.fail("missing; expected the list of scene names in build order");
    if (!scenes->is_array() || scenes->empty()) place.fail("expected a non-empty array of scene names");
    std::vector<std::string> names;
    for (const auto& name : *scenes) {
        if (!name.is_string() || !isPlainName(name.get_ref<const std::string&>())) {
            place.fail("expected scene names of letters, digits, '_' and '-', got " + describeJson(name));
        }
        // Names are compared with those already accepted: in ["a", "b", "a"] the third entry
        // fails. The list is searched rather than a set, since its order is the build order and
        // has to be kept.
        if (std::find(names.begin(), names.end(), name.get<std::string>()) != names.end()) {
            place.fail("scene " + describeJson(name) + " is listed twice");
        }
        names.push_back(name.get<std::string>());
    }
    return names;
}
} // namespace

BuildManifest BuildManifest::read(const std::filesystem::path& file, std::string_view shown) {
    const nlohmann::json json = readJsonFile(file, shown);
    ErrorPlace place{.file = shown};
    // Keys are checked against the four known ones before any section is read.
    checkKeys(json, {"scenes", "layouts", "templates", "resources"}, place, "the build list");
    BuildManifest manifest;
    manifest.scenes = readScenes(json, place);
    // Layouts, templates and resources may each be left out, which leaves their field as it was
    // made. A section that is present must have the right type, so a null is refused, not taken as
    // absent.
    if (const auto layouts = json.find("layouts"); layouts != json.end()) {
        place.key = "layouts";
        if (!layouts->is_object()) place.fail("expected an object of layout name: file");
        for (const auto& [name, path] : layouts->items()) {
            if (!isPlainName(name)) place.fail("layout name \"" + name + "\": expected letters, digits, '_' and '-'");
            manifest.layouts.emplace(name, jsonFilePath(path, place));
        }
    }
    if (const auto templates = json.find("templates"); templates != json.end()) {
        // The one place is shared by the sections below, so each sets its key before its first
        // check; otherwise an error would name the section before it.
        place.key = "templates";
        if (!templates->is_array()) place.fail("expected an array of template files");
        // Template files keep the order of the array, repeats included.
        for (const auto& path : *templates) manifest.templateFiles.push_back(jsonFilePath(path, place));
    }
    if (const auto resources = json.find("resources"); resources != json.end()) {
        place.key = "resources";
        manifest.resourcesFile = jsonFilePath(*resources, place);
    }
    return manifest;
}

} // namespace engine::scene
