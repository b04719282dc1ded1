// Reading clip files: the JSON form of a Clip (format: docs/animation-clips.md).
#include "engine/animation/ClipFile.h"

#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace engine::animation {

using nlohmann::json;
using scene::ErrorPlace;
using scene::describeJson;

namespace {

// Clip numbers are floats: a 1e39 would become infinity and throw the part off to nowhere.
bool isNumber(const json& value) {
    // Only the verdict matters here. The converted number is dropped, and callers read it again
    // with get<float>() once the check has passed.
    float ignored = 0.0f;
    return scene::jsonFloat(value, ignored);
}

// One key of a channel: [time, x, y, z]. Rotations give Euler degrees (z, then x, then y).
template <class V> Key<V> readKey(const json& item, std::size_t index, float length, const ErrorPlace& place) {
    // The size test comes before the element tests, so item[0] to item[3] are read only from a
    // list of exactly four. [0.5, 1, 2] fails on its size, [0.5, 1, 2, "3"] on its last element.
    if (!item.is_array() || item.size() != 4 || !isNumber(item[0]) || !isNumber(item[1]) || !isNumber(item[2]) ||
        !isNumber(item[3])) {
        place.fail("key " + std::to_string(index) + ": expected [time, x, y, z], got " + describeJson(item));
    }
    Key<V> key;
    key.time = item[0].get<float>();
    // Both ends are allowed: with a length of 2, keys at 0 and 2 pass and one at 2.5 fails. This
    // needs the clip's length to be known before any key is read.
    if (key.time < 0.0f || key.time > length) {
        place.fail("key " + std::to_string(index) + ": time " + describeJson(item[0]) +
                   " is outside the clip (0 to its length)");
    }
    const platform::Vec3 v{item[1].get<float>(), item[2].get<float>(), item[3].get<float>()};
    // The choice is made at compile time, since one template serves both value types and each
    // assignment need only compile for its own.
    if constexpr (std::is_same_v<V, platform::Quat>) {
        key.value = platform::Quat::euler(v);
    } else {
        key.value = v;
    }
    return key;
}

// Reads one optional channel of a part. `place` is taken by value, so the field name set here for
// messages does not carry over to the caller's next channel.
template <class V>
std::vector<Key<V>> readChannel(const json& track, const char* channel, float length, ErrorPlace place) {
    std::vector<Key<V>> keys;
    const auto found = track.find(channel);
    // A missing channel gives an empty vector, which means that the clip leaves it alone. An empty
    // list in the file is an error instead, so after loading an empty vector can only mean "not
    // given".
    if (found == track.end()) return keys;
    place.field = channel;
    if (!found->is_array() || found->empty()) {
        place.fail("expected a non-empty list of [time, x, y, z] keys, got " + describeJson(*found));
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
        keys.push_back(readKey<V>((*found)[i], i, length, place));
        // Clip::sample finds its keys by binary search, which needs them sorted. Equal times fail
        // too: 0, 0.5, 0.5 is refused at key 2. The comparison is made on floats, so two times
        // that differ in the file but round to the same float count as equal.
        if (i > 0 && !(keys[i - 1].time < keys[i].time)) {
            place.fail("key " + std::to_string(i) + ": times must rise from key to key");
        }
    }
    return keys;
}

float readLength(const json& document, ErrorPlace place) {
    place.key = "length";
    const auto found = document.find("length");
    // The order matters: the end test guards the dereference, and isNumber guards get<float>(),
    // which throws its own error on other types. The value is compared as a float, so a positive
    // number too small for one becomes 0 and is refused.
    if (found == document.end() || !isNumber(*found) || !(found->get<float>() > 0.0f)) {
        place.fail("expected a length in seconds above 0, got " +
                   (found == document.end() ? std::string("nothing") : describeJson(*found)));
    }
    return found->get<float>();
}

// Picks the wrap mode, with "once" when the key is missing. A value that is not a string equals
// none of the three names and so ends in the same failure as a misspelt one.
WrapMode readWrap(const json& document, ErrorPlace place) {
    const auto found = document.find("wrap");
    if (found == document.end()) return WrapMode::Once;
    if (*found == "once") return WrapMode::Once;
    if (*found == "loop") return WrapMode::Loop;
    if (*found == "clamp") return WrapMode::Clamp;
    place.key = "wrap";
    place.fail("expected \"once\", \"loop\" or \"clamp\", got " + describeJson(*found));
}

} // namespace

// Reads the length first, because every key time is checked against it. The first fault throws and
// gives up the whole clip, so a caller never gets one with some parts left out; ClipLibrary::get
// catches the error and logs it.
Clip readClipFile(const std::filesystem::path& path, std::string_view shown) {
    const json document = scene::readJsonFile(path, shown);
    const ErrorPlace place{.file = shown};
    scene::checkKeys(document, {"length", "wrap", "parts"}, place, "a clip");
    Clip clip;
    clip.length = readLength(document, place);
    clip.wrap = readWrap(document, place);
    const auto parts = document.find("parts");
    // A clip without parts is valid: it has a length and a wrap mode but moves nothing.
    if (parts == document.end()) return clip;
    ErrorPlace partsPlace = place;
    partsPlace.key = "parts";
    if (!parts->is_object()) partsPlace.fail("expected an object of part path: channels, got " + describeJson(*parts));
    // The JSON library keeps object members sorted by key, so the tracks come out in the order of
    // their part paths, not in file order.
    for (const auto& [part, channels] : parts->items()) {
        ErrorPlace partPlace = place;
        partPlace.object = part;
        if (part.empty()) partPlace.fail("a part path is empty");
        scene::checkKeys(channels, {"position", "rotation", "scale"}, partPlace, "a part");
        PartTrack track;
        track.part = part;
        track.position = readChannel<platform::Vec3>(channels, "position", clip.length, partPlace);
        track.rotation = readChannel<platform::Quat>(channels, "rotation", clip.length, partPlace);
        track.scale = readChannel<platform::Vec3>(channels, "scale", clip.length, partPlace);
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

} // namespace engine::animation
