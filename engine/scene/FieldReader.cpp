// Turns the JSON of one value into a FieldValue of its declared kind, or says what was expected.
#include "engine/scene/FieldReader.h"

#include "engine/scene/JsonFile.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::scene {

using platform::FieldKind;
using platform::FieldType;
using platform::FieldValue;
using nlohmann::json;

namespace {

// A value that does not fit its kind; read() adds the place.
struct ValueError {
    // Only the reason, such as "expected a number, got true". Outer levels may prefix it with an
    // item index or the call's argument on the way up.
    std::string what;
};


// Reads an array of `minCount` to `maxCount` numbers; returns how many, 0 when it does not fit.
std::size_t toFloats(const json& j, std::size_t minCount, std::size_t maxCount, std::array<float, 4>& out) {
    // The upper bound also protects `out`, which has four slots. Callers ask for at least three
    // numbers, so 0 cannot be mistaken for a valid count.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!jsonFloat(j[i], out[i])) return 0;
    }
    return j.size();
}

// Accepts only numbers the parser stored as integers, so 3 passes and 3.0 does not. `out` is
// written only on success.
bool toInt(const json& j, std::int32_t& out) {
    // Unsigned comes first because is_number_integer() is true for it as well, and a value above
    // the int64 range would change when read as signed. 2147483647 passes here, 2147483648 is
    // refused.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(i);
    return true;
}

// The element count selects the notation: three numbers are Euler angles, four are a quaternion in
// x, y, z, w order.
bool toQuat(const json& j, platform::Quat& out) {
    std::array<float, 4> v{};
    const std::size_t n = toFloats(j, 3, 4, v);
    if (n == 3) {
        out = platform::Quat::euler({v[0], v[1], v[2]});
        return true;
    }
    if (n != 4) return false;
    const platform::Quat q{v[0], v[1], v[2], v[3]};
    // The sum is the squared length, so a quaternion shorter than about 1e-6 is refused: it gives
    // no usable direction to normalize. [0, 0, 0, 2] has squared length 4 and passes, then is
    // scaled to unit length.
    if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-12f) return false;
    out = q.normalized();
    return true;
}

bool toColor(const json& j, platform::Color& out) {
    // Alpha starts at 1, and toFloats overwrites only the entries present, so [1, 0.5, 0] becomes
    // an opaque colour.
    std::array<float, 4> v{0.0f, 0.0f, 0.0f, 1.0f};
    if (toFloats(j, 3, 4, v) == 0) return false;
    for (float c : v) {
        if (c < 0.0f || c > 1.0f) return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Judges the spelling only; whether an object exists at the path is settled when links are
// resolved. "a/b" passes, while "/a", "a/" and "a//b" fail. "." means the base object itself, so
// it needs a base and is refused for paths from the scene roots.
bool isWellFormedPath(const std::string& path, int base) {
    if (path == ".") return base >= 0;
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string::npos;
}

} // namespace

// Keeps references, not copies, so template names added to the set later are seen by readName.
FieldReader::FieldReader(const platform::ComponentRegistry& registry, const ResourceCatalogue& resources,
                         const std::set<std::string, std::less<>>& templateNames)
    : registry_(registry), resources_(resources), templateNames_(templateNames) {}

// The setting keeps a pointer to `info`, which must therefore outlive it. readValue knows nothing
// of files or objects, so its ValueError is turned into a SceneError here, where the place is
// known.
FieldSetting FieldReader::read(const platform::FieldInfo& info, const json& json, int base, int source,
                               const ErrorPlace& place) const {
    FieldSetting setting;
    setting.info = &info;
    setting.source = source;
    try {
        readValue(info.type, json, base, setting.value, setting.links);
    } catch (const ValueError& e) {
        place.fail(e.what);
    }
    return setting;
}

FieldValue FieldReader::readPlain(FieldKind kind, const json& json, const ErrorPlace& place) const {
    FieldValue value;
    std::vector<Link> noLinks;
    try {
        // The FieldType is a temporary, and a Link would keep its address beyond this call. That
        // is why this path is for kinds that make no links, and the list is dropped.
        readValue(FieldType::of(kind), json, -1, value, noLinks);
    } catch (const ValueError& e) {
        place.fail(e.what);
    }
    return value;
}

// Recurses through lists and adds exactly one link for each Object, Component or Call value, null
// ones included, in reading order. fillObjects in FilePlan.cpp walks the finished value the same
// way and takes the next link each time, so a skipped or extra link would shift all later
// references.
void FieldReader::readValue(const FieldType& type, const json& j, int base, FieldValue& out,
                            std::vector<Link>& links) const {
    out.kind = type.kind;
    // Simple kinds report a misfit through `ok` and share the message at the end; the helpers for
    // references, names and calls throw their own, more specific errors.
    bool ok = true;
    switch (type.kind) {
    case FieldKind::Bool:
        ok = j.is_boolean();
        if (ok) out.boolean = j.get<bool>();
        break;
    case FieldKind::Int: ok = toInt(j, out.integer); break;
    case FieldKind::Float: ok = jsonFloat(j, out.number); break;
    case FieldKind::String:
        ok = j.is_string();
        if (ok) out.text = j.get<std::string>();
        break;
    case FieldKind::Vec3: {
        std::array<float, 4> v{};
        ok = toFloats(j, 3, 3, v) == 3;
        out.vec = {v[0], v[1], v[2]};
        break;
    }
    case FieldKind::Quat: ok = toQuat(j, out.quat); break;
    case FieldKind::Color: ok = toColor(j, out.color); break;
    case FieldKind::Object:
    case FieldKind::Component: readReference(type, j, base, links); break;
    case FieldKind::Template:
    case FieldKind::Resource: readName(type, j, out); break;
    case FieldKind::Call: readCall(type, j, base, out, links); break;
    case FieldKind::List:
        ok = j.is_array();
        for (std::size_t i = 0; ok && i < j.size(); ++i) {
            try {
                // The new item is appended before it is read, and nested lists grow only that
                // item's own vector, so the reference stays valid during the recursion.
                readValue(*type.element, j[i], base, out.items.emplace_back(), links);
            } catch (const ValueError& e) {
                // Prefixes pile up from the inside out: a bad second entry in the first inner list
                // reads "item 0: item 1: expected ...".
                throw ValueError{"item " + std::to_string(i) + ": " + e.what};
            }
        }
        break;
    }
    if (!ok) throw ValueError{"expected " + expected(type) + ", got " + describeJson(j)};
}

// Null still pushes a link, with an empty path, because the links are matched to values by
// position. The link also keeps the address of `type`, so the type must live as long as the link.
void FieldReader::readReference(const FieldType& type, const json& j, int base, std::vector<Link>& links) const {
    Link link{.base = base, .type = &type};
    if (!j.is_null()) {
        if (!j.is_string() || !isWellFormedPath(j.get_ref<const std::string&>(), base)) {
            throw ValueError{"expected " + expected(type) + ", got " + describeJson(j)};
        }
        link.path = j.get<std::string>();
    }
    links.push_back(std::move(link));
}

// Checks the component type and operation against the registry at once, but leaves the target as a
// link. `out.text` ends up holding the component name and `out.operation` the operation name.
void FieldReader::readCall(const FieldType& type, const json& j, int base, FieldValue& out,
                           std::vector<Link>& links) const {
    if (!j.is_object()) throw ValueError{"expected " + expected(type) + ", got " + describeJson(j)};
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "component" && key != "operation" && key != "argument") {
            throw ValueError{"unknown key \"" + key + "\" in a call (expected target, component, operation, argument)"};
        }
    }
    const auto text = [&](const char* key) {
        // contains() has to come first: operator[] on a const json does not insert, and asking it
        // for a missing key is undefined behaviour.
        if (!j.contains(key) || !j[key].is_string() || j[key].get_ref<const std::string&>().empty()) {
            throw ValueError{std::string("a call needs \"") + key + "\": a non-empty string"};
        }
        return j[key].get<std::string>();
    };
    out.text = text("component");
    out.operation = text("operation");
    const platform::ComponentType* component = registry_.find(out.text);
    if (!component) throw ValueError{"unknown component type \"" + out.text + "\" in a call"};
    const platform::OperationInfo* operation = component->operation(out.operation);
    if (!operation) throw ValueError{out.text + " has no operation \"" + out.operation + "\""};
    // readReference would accept null as an empty reference, so a call, which must have a target,
    // rules it out beforehand.
    if (!j.contains("target") || j["target"].is_null()) throw ValueError{"a call needs \"target\": an object path"};
    // Static because the link made from it stores its address and is used long after this function
    // returns.
    static const FieldType targetType = FieldType::of(FieldKind::Object);
    readReference(targetType, j["target"], base, links);
    readArgument(*operation, j, out);
}

// Relies on readCall having set `out.text` for its messages. The argument becomes the single entry
// of `out.items`; an operation without one leaves the list empty.
void FieldReader::readArgument(const platform::OperationInfo& operation, const json& j, FieldValue& out) const {
    const std::string what = out.text + "." + operation.name;
    if (!j.contains("argument")) {
        if (operation.takesArgument) throw ValueError{what + " needs an \"argument\": " + expected(FieldType::of(operation.argument))};
        return;
    }
    // Presence of the key is what counts, so even "argument": null is refused here.
    if (!operation.takesArgument) throw ValueError{what + " takes no argument"};
    std::vector<Link> none;
    try {
        readValue(FieldType::of(operation.argument), j["argument"], -1, out.items.emplace_back(), none);
    } catch (const ValueError& e) {
        throw ValueError{"argument of " + what + ": " + e.what};
    }
}

void FieldReader::readName(const FieldType& type, const json& j, FieldValue& out) const {
    // Null leaves `out.text` as it was, which for a fresh value is empty. An empty string is
    // refused below, so that null is the one way to write "none".
    if (j.is_null()) return;
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
        throw ValueError{"expected " + expected(type) + ", got " + describeJson(j)};
    }
    const std::string& name = j.get_ref<const std::string&>();
    if (type.kind == FieldKind::Template && !templateNames_.contains(name)) {
        throw ValueError{"unknown template \"" + name + "\""};
    }
    if (type.kind == FieldKind::Resource && !resources_.contains(type.resource, name)) {
        throw ValueError{"no " + std::string(ResourceCatalogue::kindName(type.resource)) + " \"" + name +
                         "\" in the resource catalogue"};
    }
    out.text = name;
}

// The phrase must suit both "expected ..." and "needs an "argument": ...", so it carries no verb
// or full stop. It should change together with the rules of the reading functions, since it
// describes what they accept.
std::string FieldReader::expected(const FieldType& type) const {
    const std::string pathNote = " (a path from the scene roots, or from the template root inside a template) or null";
    switch (type.kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Int: return "a whole number within 32 bits";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vec3: return "[x, y, z]";
    case FieldKind::Quat: return "Euler angles [x, y, z] in degrees or a non-zero quaternion [x, y, z, w]";
    case FieldKind::Color: return "[r, g, b] or [r, g, b, a] with values from 0 to 1";
    case FieldKind::Object: return "an object path" + pathNote;
    case FieldKind::Component:
        return "the path of an object with a \"" + registry_.nameOf(type.component) + "\" component" + pathNote;
    case FieldKind::Template: return "a template name or null";
    case FieldKind::Resource:
        return std::string("a ") + ResourceCatalogue::kindName(type.resource) + " name or null";
    case FieldKind::List: return "an array";
    case FieldKind::Call: return "a call {\"target\", \"component\", \"operation\", \"argument\"}";
    }
    // Reached only if `kind` holds a value outside the cases above.
    return "a value";
}

} // namespace engine::scene
