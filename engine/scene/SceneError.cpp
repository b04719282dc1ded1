// The failure of reading scene data, and where in the data it happened.
#include "engine/scene/SceneError.h"

namespace engine::scene {

namespace {
// Builds a one-line message by appending to the file name those parts of the place that are set,
// then throws it. A part follows the file's colon after a space, and another part after a comma.
void addPart(std::string& out, std::string_view label, std::string_view value) {
    if (value.empty()) return;
    out += out.back() == ':' ? " " : ", ";
    out += label;
    out += " \"";
    out += value;
    out += '"';
}
} // namespace

std::string ErrorPlace::message(std::string_view what) const {
    std::string out(file);
    out += ':';
    addPart(out, "template", templateName);
    addPart(out, "override", overridePath);
    addPart(out, "object", object);
    addPart(out, "key", key);
    addPart(out, "component", component);
    addPart(out, "field", field);
    // With no parts set the text still ends in the file's colon, so "a.json:" gets just a space.
    out += out.back() == ':' ? " " : ": ";
    out += what;
    return out;
}

void ErrorPlace::fail(std::string_view what) const { throw SceneError(message(what)); }

} // namespace engine::scene
