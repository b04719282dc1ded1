// The game's command line: what `orvball` was asked to do.
#include "app/CommandLine.h"

#include "engine/core/PrintableText.h"
#include "engine/store/DefaultSavePath.h"

#include <algorithm>
#include <cstdio>
#include <charconv>
#include <iterator>
#include <cmath>

namespace app {

namespace {

// Turns the argument list into one CommandLine value, or into a single message saying which option
// was wrong. parseCommandLine first sets the defaults, then hands the remaining words to a tool
// (replays, store) or goes through them in a loop that handles plain flags itself and passes
// options with a value to readOption. That sorts an option by kind and leaves the value to the
// reader for its kind. Only after the last argument does checkCombination judge the options
// against each other. The first problem ends the parse, and out may then be partly filled.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    // from_chars skips no leading spaces, takes no plus sign and ignores the locale. A value too
    // large for T is an error, and so is a minus sign when T is unsigned.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The parse must also have used up the text: "12x" reads as 12 but leaves ptr at the x, so it
    // fails.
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
    // A path appended after a '?' or '#' would become part of the query or fragment, so neither
    // may occur in the address.
    return std::none_of(value.begin(), value.end(), [](char c) { return c <= ' ' || c == '?' || c == '#' || c == 0x7f; });
}

// An argument as a message quotes it: one short readable line.
std::string shown(const std::string& text) { return engine::core::printableText(text, 60); }

// The result is always false, so a caller can set the message and leave in one return statement.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Longer than any run anyone waits for (about 32 years of game time), and short enough that
// seconds / dt always fits in a frame count.
constexpr double mostSeconds = 1e9;

// The options that name a file, a folder or a scene: an empty one would quietly mean the working folder.
bool readText(const std::string& name, const std::string& value, engine::headless::HeadlessOptions& h, std::string& error) {
    if (value.empty()) return fail(error, name + ": expected a value, got an empty one");
    // The last branch takes --flush-journal without naming it. A name added to the texts list in
    // readOption needs its own branch here, or its value would land in flushJournal.
    if (name == "--scene") h.scene = value;
    else if (name == "--save") h.save = value;
    else if (name == "--assets") h.assets = value;
    else if (name == "--input") h.input = value;
    else h.flushJournal = value;
    return true;
}

// Most branches parse into a local and store it only after the checks, so a refused value leaves h
// unchanged. --seed is what remains at the end; it is parsed straight into h.seed, whose type sets
// the accepted range.
bool readNumberOption(const std::string& name, const std::string& value, engine::headless::HeadlessOptions& h,
                      std::string& error) {
    std::uint64_t whole = 0;
    double seconds = 0;
    if (name == "--frames" || name == "--kill-at-frame") {
        // The unsigned target refuses "-1" for its sign, and "1.5" fails because ".5" is left
        // unread.
        if (!parseNumber(value, whole)) return fail(error, name + ": expected a whole number of frames, got \"" + shown(value) + "\"");
        (name == "--frames" ? h.frames : h.killAtFrame) = whole;
    } else if (name == "--seconds") {
        // The range is written as a negated "inside" test so that NaN, which from_chars reads from
        // "nan", is refused: every comparison with it is false.
        if (!parseNumber(value, seconds) || !(seconds >= 0 && seconds <= mostSeconds))
            return fail(error, "--seconds: expected a number of seconds from 0 to 1e9, got \"" + shown(value) + "\"");
        h.seconds = seconds;
    } else if (name == "--report-every") {
        // The lower bound is strict, unlike that of --seconds: 0 is a valid run length but not a
        // valid interval.
        if (!parseNumber(value, seconds) || !(seconds > 0 && seconds <= mostSeconds))
            return fail(error, "--report-every: expected a number of seconds more than 0, got \"" + shown(value) + "\"");
        h.reportEvery = seconds;
    } else if (name == "--dt") {
        float dt = 0;
        // NaN would slip through the two comparisons, both being false for it, so isfinite has to
        // catch it.
        if (!parseNumber(value, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1)
            return fail(error, "--dt: expected seconds per frame, more than 0 and at most 1, got \"" + shown(value) + "\"");
        h.dt = dt;
    } else if (name == "--replay") {
        std::int64_t id = 0;
        if (!parseNumber(value, id) || id <= 0) return fail(error, "--replay: expected a replay's id (see \"orvball replays list\"), got \"" + shown(value) + "\"");
        h.replay = id;
    } else if (!parseNumber(value, h.seed)) {
        return fail(error, "--seed: expected a whole number, got \"" + shown(value) + "\"");
    }
    return true;
}

bool readWindowSize(const std::string& value, CommandLine& out, std::string& error) {
    int width = 0, height = 0;
    char x = 0, rest = 0;
    // The last %c is there to stay unfilled: "1280x720" gives three conversions, "1280x720p" gives
    // four and is refused, and "1280x" gives only two.
    if (std::sscanf(value.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width < 160 ||
        height < 120 || width > 16384 || height > 16384)
        return fail(error, "--window: expected a size like 1280x720 (160x120 to 16384x16384), got \"" + shown(value) + "\"");
    out.windowWidth = width;
    out.windowHeight = height;
    return true;
}

// Reads the value after option `name`; false with a message when it is missing or wrong.
bool readOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& out, std::string& error) {
    // The reference is bound to the element, not to i, so it still names the option after i moves
    // on to the value.
    const std::string& name = args[i];
    // These two lists choose the reader for a value, and each name in them must be handled there.
    // The three options in neither list are dealt with at the end of this function.
    static const char* const texts[] = {"--scene", "--save", "--assets", "--input", "--flush-journal"};
    static const char* const numbers[] = {"--frames", "--seconds", "--dt", "--seed", "--kill-at-frame", "--report-every", "--replay"};
    const bool text = std::find(std::begin(texts), std::end(texts), name) != std::end(texts);
    const bool number = std::find(std::begin(numbers), std::end(numbers), name) != std::end(numbers);
    // Unknown names are refused before a value is looked for, so a mistyped last option is
    // reported as unknown and not as lacking a value. Stray words end up here too.
    if (!text && !number && name != "--position-server" && name != "--screenshot" && name != "--window")
        return fail(error, shown(name) + ": unknown option (see --help)");
    if (i + 1 >= args.size()) return fail(error, name + ": expected a value after it");
    // Moving i also consumes the value for the caller's loop. The value is taken as it stands: in
    // "--save --loop" the save path becomes "--loop".
    const std::string& value = args[++i];
    if (text) return readText(name, value, out.headless, error);
    if (number) return readNumberOption(name, value, out.headless, error);
    if (name == "--window") return readWindowSize(value, out, error);
    if (name == "--screenshot") {
        // A size of 4 means the value is ".png" alone, with no name before it. Case matters:
        // "a.PNG" is refused.
        if (!value.ends_with(".png") || value.size() == 4)
            return fail(error, "--screenshot: expected a file name ending in .png, got \"" + shown(value) + "\"");
        out.screenshot = value;
        return true;
    }
    if (!validServerAddress(value))
        return fail(error, "--position-server: expected an address like http://host:port/folder/ (ending in /), got \"" +
                               shown(value) + "\"");
    out.headless.positionServer = value;
    return true;
}

// Options that each read well but do not go together.
bool checkCombination(const CommandLine& out, std::string& error) {
    // These checks wait until all arguments are read because the order is free: --headless may
    // come after --screenshot.
    if (out.headless.frames && out.headless.seconds) return fail(error, "--frames and --seconds: give one of them, not both");
    if (out.screenshot && out.mode == CommandLine::Mode::Headless)
        return fail(error, "--screenshot: only a window can be saved; leave out --headless");
    if (out.screenshot && !out.headless.frames && !out.headless.seconds)
        return fail(error, "--screenshot: expected --frames N or --seconds S to say which frame to save");
    const engine::headless::HeadlessOptions& h = out.headless;
    if (h.replay && (!h.scene.empty() || h.autopilot || h.input || h.loop))
        return fail(error, "--replay: plays a recorded run as it was; leave out --scene, --autopilot, --input and --loop");
    // Only a headless run must name what it plays. For a window, play() in app/orvball.cpp fills
    // in the menu scene when none is given.
    if (out.mode == CommandLine::Mode::Headless && out.headless.scene.empty() && !h.replay)
        return fail(error, "--headless: expected --scene NAME or --replay ID");
    return true;
}

} // namespace

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    // Starting from a fresh value lets a caller reuse the object. The defaults come before the
    // loop so that options can replace them; of a repeated option, the last one counts.
    out = CommandLine{};
    out.headless.assets = ORVBALL_ASSETS_DIR;
    out.headless.save = engine::store::defaultSavePath();
    out.headless.positionServer = ORVBALL_POSITION_SERVER;
    out.headless.storePage = ORVBALL_STORE_PAGE;
    out.headless.privacyPolicy = ORVBALL_PRIVACY_PAGE;
    // The tool words count only as the first argument. What follows them is passed on unread, so
    // neither the option loop nor checkCombination sees it.
    if (!args.empty() && args[0] == "replays") {
        out.mode = CommandLine::Mode::Replays;
        out.replaysArgs.assign(args.begin() + 1, args.end());
        return true;
    }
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
            // The word "keys" is optional, so it is looked at before it is consumed: in
            // "--autopilot --loop" i stays put and --loop is read in the next round.
            if (i + 1 < args.size() && args[i + 1] == "keys") {
                out.headless.autopilotKeys = true;
                ++i;
            }
        } else if (args[i] == "--timing") {
            out.timing = true;
        } else if (args[i] == "--unpaced") {
            out.unpaced = true;
        } else if (args[i] == "--frame-stats") {
            out.headless.frameStats = true;
        } else if (args[i] == "--loop") {
            out.headless.loop = true;
        } else if (args[i] == "--help" || args[i] == "-h") {
            // Nothing after --help is read and no combination is checked, but a bad option before
            // it still fails first.
            out.mode = CommandLine::Mode::Help;
            return true;
        } else if (!readOption(args, i, out, error)) {
            return false;
        }
    }
    return checkCombination(out, error);
}

// This text is kept by hand, apart from the lists in readOption, so a new option has to be added
// in both places.
std::string usage() {
    return "usage:\n"
           "  orvball [--scene NAME [--autopilot [keys]]] [--frames N | --seconds S] [--screenshot FILE.png] [--timing]\n"
           "          [--unpaced] [--window WxH] [--save PATH] [--assets DIR] [--position-server URL]\n"
           "  orvball --headless --scene NAME [--autopilot [keys]] [--frames N | --seconds S] [--input FILE] [--save PATH]\n"
           "          [--dt SECONDS] [--seed N] [--assets DIR] [--position-server URL]\n"
           "  orvball --replay ID [--headless] [--save PATH] [--assets DIR]\n"
           "  orvball replays list|delete ID [--save PATH]\n"
           "  orvball store dump|get KEY|set KEY int|float|string VALUE|delete KEY [--save PATH]\n"
           "for tests and measurements, with --headless:\n"
           "  --frame-stats        also print the frame cost (p50, p99, max in us) and the scene's load time\n"
           "  --report-every S     print live objects, running sequences and resident memory every S s\n"
           "  --loop               when the level is done, press Replay and play it again\n"
           "  --flush-journal FILE append what each save writes to FILE, and whether it committed, synced\n"
           "  --kill-at-frame N    kill the process with SIGKILL as frame N begins\n";
}

} // namespace app
