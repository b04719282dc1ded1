// Scripted device input for headless runs: what the player does, frame by frame.
#include "engine/headless/InputScript.h"

#include "engine/core/PrintableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::headless {

namespace {

// The whole word must be a number: "0.5x" stops before the end and fails, though `out` may already
// hold 0.5. from_chars also accepts "inf" and "nan", which isfinite() turns away.
bool parseFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// from_chars takes no minus sign for an unsigned type, so "-1" fails instead of wrapping to a huge
// frame; a number beyond 64 bits fails as out of range.
bool parseFrame(const std::string& word, std::uint64_t& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Text from the script as the error quotes it: one short readable line, whatever bytes the file holds.
std::string shown(std::string_view text) { return core::printableText(text, 40); }

std::vector<std::string> words(const std::string& line) {
    // Without a '#', find() gives npos and substr() keeps the whole line. A '#' cuts even inside a
    // word, so "5 press a#b" names the widget "a".
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Reads the event after the frame number; returns the message when the words are wrong.
std::string readEvent(const std::vector<std::string>& w, InputEvent& e) {
    // Needs at least two words, which parse() checks before calling.
    const std::string& verb = w[1];
    if (verb == "axis") {
        e.kind = InputEvent::Kind::Axis;
        if (w.size() != 4) return "expected \"FRAME axis NAME VALUE\"";
        e.name = w[2];
        // The range is tested only after the word parsed, so a value left over from a failed parse
        // is not judged.
        if (!parseFloat(w[3], e.value) || e.value < -1.0f || e.value > 1.0f)
            return "expected an axis value from -1 to 1, got \"" + shown(w[3]) + "\"";
        return {};
    }
    if (verb == "tilt") {
        e.kind = InputEvent::Kind::Tilt;
        if (w.size() != 5) return "expected \"FRAME tilt X Y Z\"";
        if (!parseFloat(w[2], e.tilt.x) || !parseFloat(w[3], e.tilt.y) || !parseFloat(w[4], e.tilt.z))
            return "expected three numbers for the tilt";
        return {};
    }
    if (verb == "back") {
        e.kind = InputEvent::Kind::Back;
        return w.size() == 2 ? std::string{} : "expected \"FRAME back\" with nothing after it";
    }
    if (verb == "press") {
        e.kind = InputEvent::Kind::Press;
        if (w.size() != 3) return "expected \"FRAME press WIDGET\"";
        e.name = w[2];
        return {};
    }
    return "expected axis, tilt, back or press, got \"" + shown(verb) + "\"";
}

} // namespace

// Builds into a local script and moves it to `out` at the very end, so a bad line leaves the
// caller's script untouched. The first bad line stops the parse.
bool InputScript::parse(const std::string& text, const std::string& source, InputScript& out, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++lineNumber;
        const auto w = words(line);
        if (w.empty()) continue;
        InputEvent e;
        e.line = lineNumber;
        std::string problem;
        if (w.size() < 2 || !parseFrame(w[0], e.frame)) {
            problem = "expected a frame number and an event, got \"" + shown(line) + "\"";
        } else {
            problem = readEvent(w, e);
        }
        if (!problem.empty()) {
            error = source + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        script.events_.push_back(std::move(e));
    }
    // The script may list frames in any order. The stable sort keeps script order within a frame:
    // of two values for one axis on frame 10, the one written later also comes later in events().
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    out = std::move(script);
    return true;
}

bool InputScript::load(const std::string& path, InputScript& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the input script";
        return false;
    }
    // Reads the whole file before parsing; an empty one gives a script without events, which is a
    // success.
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path, out, error);
}

} // namespace engine::headless
