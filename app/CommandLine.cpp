// The game's command line: what `orvball` was asked to do.
#include "app/CommandLine.h"

#include "engine/store/DefaultSavePath.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>

namespace app {

namespace {

template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "http://" or "https://", a host, and a folder ending in "/": request paths are appended to it.
bool validServerAddress(const std::string& value) {
    std::size_t start = 0;
    if (value.starts_with("http://")) start = 7;
    else if (value.starts_with("https://")) start = 8;
    else return false;
    const std::size_t slash = value.find('/', start);
    if (slash == start || slash == std::string::npos || value.back() != '/') return false;
    return std::none_of(value.begin(), value.end(), [](char c) { return c <= ' ' || c == '?' || c == '#' || c == 0x7f; });
}

bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Reads the value after option `name`; false with a message when it is missing or wrong.
bool readOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& out, std::string& error) {
    const std::string& name = args[i];
    static const char* const withValue[] = {"--scene", "--save", "--assets", "--input", "--frames", "--seconds",
                                            "--dt", "--seed", "--position-server", "--screenshot"};
    if (std::find(std::begin(withValue), std::end(withValue), name) == std::end(withValue)) {
        return fail(error, name + ": unknown option (see --help)");
    }
    if (i + 1 >= args.size()) {
        error = name + ": expected a value after it";
        return false;
    }
    const std::string& value = args[++i];
    auto& h = out.headless;
    if (name == "--scene") {
        h.scene = value;
    } else if (name == "--save") {
        h.save = value;
    } else if (name == "--assets") {
        h.assets = value;
    } else if (name == "--input") {
        h.input = value;
    } else if (name == "--screenshot") {
        if (!value.ends_with(".png") || value.size() == 4)
            return fail(error, "--screenshot: expected a file name ending in .png, got \"" + value + "\"");
        out.screenshot = value;
    } else if (name == "--position-server") {
        if (!validServerAddress(value))
            return fail(error, "--position-server: expected an address like http://host:port/folder/ (ending in /), got \"" +
                                   value + "\"");
        h.positionServer = value;
    } else if (name == "--frames") {
        std::uint64_t frames = 0;
        if (!parseNumber(value, frames))
            return fail(error, "--frames: expected a whole number of frames, got \"" + value + "\"");
        h.frames = frames;
    } else if (name == "--seconds") {
        double seconds = 0;
        if (!parseNumber(value, seconds) || !std::isfinite(seconds) || seconds < 0)
            return fail(error, "--seconds: expected a number of seconds, 0 or more, got \"" + value + "\"");
        h.seconds = seconds;
    } else if (name == "--dt") {
        float dt = 0;
        if (!parseNumber(value, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1)
            return fail(error, "--dt: expected seconds per frame, more than 0 and at most 1, got \"" + value + "\"");
        h.dt = dt;
    } else if (!parseNumber(value, h.seed)) {
        return fail(error, "--seed: expected a whole number, got \"" + value + "\"");
    }
    return true;
}

} // namespace

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out = CommandLine{};
    out.headless.assets = ORVBALL_ASSETS_DIR;
    out.headless.save = engine::store::defaultSavePath();
    out.headless.positionServer = ORVBALL_POSITION_SERVER;
    out.headless.storePage = ORVBALL_STORE_PAGE;
    out.headless.privacyPolicy = ORVBALL_PRIVACY_PAGE;
    if (!args.empty() && args[0] == "store") {
        out.mode = CommandLine::Mode::Store;
        out.storeArgs.assign(args.begin() + 1, args.end());
        return true;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--headless") {
            out.mode = CommandLine::Mode::Headless;
        } else if (args[i] == "--autopilot") {
            out.headless.autopilot = true;
        } else if (args[i] == "--timing") {
            out.timing = true;
        } else if (args[i] == "--unpaced") {
            out.unpaced = true;
        } else if (args[i] == "--help" || args[i] == "-h") {
            out.mode = CommandLine::Mode::Help;
            return true;
        } else if (!readOption(args, i, out, error)) {
            return false;
        }
    }
    if (out.headless.frames && out.headless.seconds) {
        error = "--frames and --seconds: give one of them, not both";
        return false;
    }
    if (out.screenshot && out.mode == CommandLine::Mode::Headless) {
        error = "--screenshot: only a window can be saved; leave out --headless";
        return false;
    }
    if (out.screenshot && !out.headless.frames && !out.headless.seconds) {
        error = "--screenshot: expected --frames N or --seconds S to say which frame to save";
        return false;
    }
    if (out.mode == CommandLine::Mode::Headless && out.headless.scene.empty()) {
        error = "--headless: expected --scene NAME";
        return false;
    }
    return true;
}

std::string usage() {
    return "usage:\n"
           "  orvball [--scene NAME [--autopilot]] [--frames N | --seconds S] [--screenshot FILE.png] [--timing]\n"
           "          [--unpaced] [--save PATH] [--assets DIR] [--position-server URL]\n"
           "  orvball --headless --scene NAME [--autopilot] [--frames N | --seconds S] [--input FILE] [--save PATH]\n"
           "          [--dt SECONDS] [--seed N] [--assets DIR] [--position-server URL]\n"
           "  orvball store dump|get KEY|set KEY int|float|string VALUE|delete KEY [--save PATH]\n";
}

} // namespace app
