// The position server program: serves the online position exchange until SIGTERM or SIGINT.
#include "engine/posserver/PositionServer.h"
#include "engine/posserver/RedisStore.h"

#include <charconv>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <string>
#include <vector>

namespace {

// Runs the position server as its own process. main reads the settings, raises the limit on open
// files, blocks the stop signals and only then creates the store and starts the server, because a
// new thread inherits the signal mask of the thread that creates it. From there main just waits in
// sigwait until SIGTERM or SIGINT arrives, then stops the server and prints its totals. The exit
// code is 2 for bad arguments, 1 when the server cannot start, and 0 after a stop by signal or
// --help.
const char* const usageText =
    "usage: orvball-posserver [--bind ADDRESS] [--port N] [--base PATH] [--threads N] [--store URL]\n"
    "  --bind ADDRESS  address to listen on (default 127.0.0.1)\n"
    "  --port N        port, 0 for any free one (default 8740)\n"
    "  --base PATH     folder of the four paths, /.../ (default /orvball/)\n"
    "  --threads N     event threads, 1 to 256 (default one per usable core)\n"
    "  --store URL     memory (the default), or redis://HOST:PORT[/DB] to share the position\n"
    "                  with every server using the same Redis\n"
    "Serves GET BASE/ajaxwrite.php?x=X&y=Y (keeps X and Y; 400 if either is not a number),\n"
    "BASE/readx.php and BASE/ready.php (the last X and Y, \"0\" before any write) and\n"
    "BASE/ajax.php (the number of writes accepted since the start). Other paths get 404.\n"
    "Logs one line of counts per minute to stderr; stops cleanly on SIGTERM or SIGINT.\n";

// The whole text must be one decimal number, and both bounds are allowed values. out can be
// written even when the result is false: "70000" for a port is stored first and then fails the
// range, so callers use the number only after true.
bool readNumber(const std::string& text, long lowest, long highest, long& out) {
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && out >= lowest && out <= highest;
}

// Fills `settings` from the arguments; returns an error line, or "" when all is well.
std::string parseArguments(const std::vector<std::string>& args, engine::posserver::ServerSettings& settings,
                           std::optional<engine::posserver::RedisAddress>& redis) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name != "--bind" && name != "--port" && name != "--base" && name != "--threads" && name != "--store")
            return name + ": unknown option (see --help)";
        if (i + 1 >= args.size()) return name + ": expected a value after it";
        // The value is consumed whatever it looks like, and a repeated option replaces what the
        // earlier one set.
        const std::string& value = args[++i];
        long number = 0;
        if (name == "--bind") {
            settings.bind = value;
        } else if (name == "--base") {
            if (!engine::posserver::validBasePath(value))
                return "--base: expected a folder like /orvball/ (A-Z a-z 0-9 - _ . segments), got \"" + value + "\"";
            settings.basePath = value;
        } else if (name == "--store") {
            std::string error;
            // "memory" also clears an address set by an earlier --store.
            redis = value == "memory" ? std::nullopt : engine::posserver::parseRedisAddress(value, error);
            // Failure is recognised by the message and not by an empty redis, since empty is also
            // the regular result for "memory".
            if (!error.empty() && value != "memory") return "--store: memory or " + error;
        } else if (name == "--port") {
            if (!readNumber(value, 0, 65535, number)) return "--port: expected 0 to 65535, got \"" + value + "\"";
            settings.port = static_cast<int>(number);
        } else {
            // The lower bound of 1 matters for the cast below: a negative number would turn into a
            // huge size_t.
            if (!readNumber(value, 1, 256, number)) return "--threads: expected 1 to 256, got \"" + value + "\"";
            settings.threads = static_cast<std::size_t>(number);
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; next to others it reaches parseArguments and
    // is refused as unknown.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usageText;
        return 0;
    }
    engine::posserver::ServerSettings settings;
    // One string, one write: the store's threads log too, and lines must not mix.
    settings.report = [](const std::string& line) { std::cerr << line + '\n' << std::flush; };
    std::optional<engine::posserver::RedisAddress> redis;
    if (const std::string error = parseArguments(args, settings, redis); !error.empty()) {
        std::cerr << "orvball-posserver: " << error << '\n' << usageText;
        return 2;
    }

    // Each client holds a descriptor and no more: let there be as many as the system allows.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without special rights. If either call
    // fails, the start goes on with the limit already in force.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // The signals are taken by sigwait below, so every thread the server starts must block them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocking also covers the startup itself: a signal that arrives before sigwait stays pending
    // until it is taken there, where by default it would end the process halfway.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Made after the signals are blocked: its threads inherit the mask.
    std::unique_ptr<engine::posserver::PositionStore> store;
    if (redis) settings.report("orvball-posserver: position kept in " + redis->text());
    // Without a Redis address the pointer stays null, and the server is given it like that.
    if (redis) store = std::make_unique<engine::posserver::RedisStore>(*redis, settings.report);
    engine::posserver::PositionServer server(settings, std::move(store));
    if (const auto error = server.start()) {
        std::cerr << "orvball-posserver: " << *error << '\n';
        return 1;
    }
    settings.report("orvball-posserver: serving " + server.baseAddress());
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    // Read after the stop, so that the printed totals include what was counted up to then.
    const auto counts = server.counts();
    // Only two signals are in the set, so one that is not SIGTERM must be SIGINT.
    std::cerr << "orvball-posserver: stopped on " << (signal == SIGTERM ? "SIGTERM" : "SIGINT")
              << " after " << counts.requests << " requests, " << counts.writes << " writes accepted" << std::endl;
    return 0;
}
