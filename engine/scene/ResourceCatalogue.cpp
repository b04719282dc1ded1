// The build's resources by kind and name: what Resource fields of scene data may name.
#include "engine/scene/ResourceCatalogue.h"

#include "engine/scene/JsonFile.h"
#include "engine/scene/SafeNames.h"
#include "engine/scene/SceneError.h"

namespace engine::scene {

using platform::ResourceKind;

namespace {
// Loads resource names and files from one JSON catalogue into a map per kind, with the texture
// replacement sets beside them. The sets are read last, because the names in them are checked
// against the textures already loaded. Lookups by name go through file, which contains also uses.
// A section's position in this array is the index of its map, so it must equal the numeric value
// of the matching ResourceKind.
constexpr std::array<const char*, 4> sections{"textures", "sounds", "meshes", "clips"};
constexpr const char* setsSection = "textureSets";

// Each set maps a texture of the catalogue to another of it, the one drawn in its place.
core::TextureSets readTextureSets(const nlohmann::json& json, const ResourceCatalogue& catalogue, ErrorPlace place) {
    core::TextureSets sets;
    if (!json.is_object()) place.fail("expected an object of set name: {texture: texture}, got " + describeJson(json));
    for (const auto& [set, pairs] : json.items()) {
        if (set.empty()) place.fail("a texture set's name is empty");
        if (!pairs.is_object()) {
            place.fail("texture set \"" + set + "\": expected an object of texture: texture, got " + describeJson(pairs));
        }
        // Indexing creates the set even when it has no pairs, so an empty set is still known by
        // name. With {"night": {"sky": "dusk"}}, the set "night" maps "sky" to "dusk".
        auto& drawn = sets[set];
        for (const auto& [texture, twin] : pairs.items()) {
            if (!catalogue.contains(ResourceKind::Texture, texture)) {
                place.fail("texture set \"" + set + "\": no texture \"" + texture + "\" in \"textures\"");
            }
            // The type test comes first because get_ref throws on a value that is not a string,
            // and that exception would not carry the place.
            if (!twin.is_string() || !catalogue.contains(ResourceKind::Texture, twin.get_ref<const std::string&>())) {
                place.fail("texture set \"" + set + "\": \"" + texture + "\": expected the name of a texture in \"textures\", got " +
                           describeJson(twin));
            }
            drawn.emplace(texture, twin.get<std::string>());
        }
    }
    return sets;
}
} // namespace

ResourceCatalogue ResourceCatalogue::read(const std::filesystem::path& file, std::string_view shown) {
    const nlohmann::json json = readJsonFile(file, shown);
    ErrorPlace place{.file = shown};
    checkKeys(json, {sections[0], sections[1], sections[2], sections[3], setsSection}, place, "the resource catalogue");
    ResourceCatalogue catalogue;
    for (std::size_t kind = 0; kind < sections.size(); ++kind) {
        const auto section = json.find(sections[kind]);
        if (section == json.end()) continue;
        place.key = sections[kind];
        if (!section->is_object()) place.fail("expected an object of name: file, got " + describeJson(*section));
        for (const auto& [name, path] : section->items()) {
            if (name.empty()) place.fail("a resource name is empty");
            // Checked before it is stored, so a path that file returns has already passed
            // isContainedPath.
            if (!path.is_string() || !isContainedPath(path.get_ref<const std::string&>())) {
                place.fail("resource \"" + name + "\": expected a file path inside the assets folder, got " +
                           describeJson(path));
            }
            catalogue.byKind_[kind].emplace(name, path.get<std::string>());
        }
    }
    if (const auto sets = json.find(setsSection); sets != json.end()) {
        place.key = setsSection;
        catalogue.textureSets_ = readTextureSets(*sets, catalogue, place);
    }
    return catalogue;
}

bool ResourceCatalogue::contains(ResourceKind kind, std::string_view name) const { return file(kind, name) != nullptr; }

// The pointer refers into the catalogue's own map, so it must not be used after the catalogue is
// gone.
const std::string* ResourceCatalogue::file(ResourceKind kind, std::string_view name) const {
    const auto& names = byKind_[static_cast<std::size_t>(kind)];
    const auto it = names.find(name);
    return it == names.end() ? nullptr : &it->second;
}

const char* ResourceCatalogue::kindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Texture: return "texture";
    case ResourceKind::Sound: return "sound";
    case ResourceKind::Mesh: return "mesh";
    case ResourceKind::Clip: return "clip";
    }
    // Reached for a value that none of the cases covers.
    return "resource";
}

} // namespace engine::scene
