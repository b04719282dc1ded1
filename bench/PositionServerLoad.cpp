// Load on the position server: many simulated game clients on loopback, latency percentiles.
#include "engine/http/Connection.h"
#include "engine/posserver/PositionServer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long mostClients = 1000;
constexpr long mostSeconds = 600;
constexpr int framesPerSecond = 60;

const char* const usageText =
    "usage: orvball_posserver_load [--clients N] [--seconds S]\n"
    "Starts the position server in-process on a free 127.0.0.1 port and runs N simulated game\n"
    "clients (default 200, at most 1000) for S seconds (default 60, at most 600). Each client\n"
    "plays 60 frames a second on its own kept-alive connection, and each frame sends an upload\n"
    "and reads x and y: 60 uploads and 120 reads a second. Prints latency percentiles and failures.\n";

// Each client thread writes to its own instance, and main reads them only after the threads are
// joined, so no lock is needed.
struct ClientResult {
    std::vector<float> micros;  ///< one per request
    long failures = 0;          ///< no reply, or a status other than 200
    long lateFrames = 0;        ///< frames that began more than a frame behind their time
};

// Due times advance by a fixed frame length, whatever the replies take. A client that falls behind
// doesn't sleep until it has caught up, and the loop ends by due time, so a slow server lengthens
// the run instead of reducing the number of requests.
void runClient(const std::string& base, int index, Clock::time_point start, Clock::time_point end,
               ClientResult& result) {
    engine::http::Connection connection;
    // The client's index and the frame number vary the upload: client 7 in frame 12 sends x=7.5
    // and y=-12. The number in y starts again from 0 after 1,000 frames.
    const std::string write = base + "ajaxwrite.php?x=" + std::to_string(index) + ".5&y=-";
    const std::string paths[] = {base + "readx.php", base + "ready.php"};
    const auto frame = std::chrono::nanoseconds(1'000'000'000 / framesPerSecond);
    // Clients start spread over one frame, as independent games would.
    auto due = start + frame * index / 200;
    for (long n = 0; due < end; ++n, due += frame) {
        std::this_thread::sleep_until(due);
        // One stall can count several times. If a frame takes 60 ms, the next begins about 43 ms
        // late and the one after about 27 ms late, both over the 16.7 ms limit.
        if (Clock::now() - due > frame) ++result.lateFrames;
        const std::string urls[] = {write + std::to_string(n % 1000), paths[0], paths[1]};
        for (const std::string& url : urls) {
            const auto sent = Clock::now();
            const auto reply = connection.get(url);
            // Failed requests are timed too, so the percentiles cover every attempt, including the
            // first, which has to open the connection.
            result.micros.push_back(std::chrono::duration<float, std::micro>(Clock::now() - sent).count());
            if (reply.status != 200) ++result.failures;
        }
    }
}

// Moves `i` on to the value, so the caller's loop continues after it. The whole text must be a
// number from 1 to `highest`: "60s", "0" and a missing value are refused. `out` may already have
// changed on failure, so the caller must not use it then.
bool readOption(const std::vector<std::string>& args, std::size_t& i, long highest, long& out) {
    if (i + 1 >= args.size()) return false;
    const std::string& v = args[++i];
    const auto parsed = std::from_chars(v.data(), v.data() + v.size(), out);
    return parsed.ec == std::errc() && parsed.ptr == v.data() + v.size() && out >= 1 && out <= highest;
}

// Expects ascending order and rounds the rank down: with 1,001 samples, p = 0.99 reads index 990.
// An empty list gives 0.
float percentile(const std::vector<float>& sorted, double p) {
    if (sorted.empty()) return 0.0f;
    const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    long clients = 200;
    long seconds = 60;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option's value is read only if its name matches, so an unknown argument changes
        // nothing and ends in the usage text.
        const bool ok = (args[i] == "--clients" && readOption(args, i, mostClients, clients)) ||
                        (args[i] == "--seconds" && readOption(args, i, mostSeconds, seconds));
        if (!ok) {
            std::cerr << usageText;
            return args[i] == "--help" ? 0 : 2;
        }
    }
    engine::posserver::ServerSettings settings;
    settings.port = 0;
    settings.threads = 0;
    engine::posserver::PositionServer server(settings);
    if (const auto error = server.start()) {
        std::cerr << "orvball_posserver_load: " << *error << '\n';
        return 1;
    }
    // Sized in full before the threads start, because they hold references to its elements and a
    // later resize would invalidate them.
    std::vector<ClientResult> results(static_cast<std::size_t>(clients));
    // The start lies 200 ms ahead to give the threads time to be created before their first frames
    // are due.
    const auto start = Clock::now() + std::chrono::milliseconds(200);
    const auto end = start + std::chrono::seconds(seconds);
    {
        // The jthreads join when this block closes, so what follows runs after the last client has
        // finished.
        std::vector<std::jthread> threads;
        for (long c = 0; c < clients; ++c) {
            // Threads copy their arguments, so std::ref is needed for the client to fill the
            // element in `results` and not a copy.
            threads.emplace_back(runClient, server.baseAddress(), static_cast<int>(c), start, end,
                                 std::ref(results[static_cast<std::size_t>(c)]));
        }
    }
    // Measured from the planned start to the last client's end, so any overrun past `seconds`
    // lowers the printed rate.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    server.stop();

    std::vector<float> all;
    long failures = 0;
    long late = 0;
    for (auto& r : results) {
        all.insert(all.end(), r.micros.begin(), r.micros.end());
        failures += r.failures;
        late += r.lateFrames;
    }
    // Sorted once for all the percentiles below, which are taken over every client's requests
    // together; the last element is the maximum.
    std::sort(all.begin(), all.end());
    std::printf("clients=%ld seconds=%ld requests=%zu rate=%.0f/s failures=%ld late_frames=%ld\n", clients, seconds,
                all.size(), static_cast<double>(all.size()) / wall, failures, late);
    std::printf("latency_us p50=%.0f p90=%.0f p99=%.0f p99.9=%.0f max=%.0f\n", percentile(all, 0.5),
                percentile(all, 0.9), percentile(all, 0.99), percentile(all, 0.999), all.empty() ? 0.0f : all.back());
    const auto counts = server.counts();
    std::printf("server requests=%llu writes=%llu rejected=%llu\n", static_cast<unsigned long long>(counts.requests),
                static_cast<unsigned long long>(counts.writes), static_cast<unsigned long long>(counts.rejected));
    // A single failed request makes the exit code 1, so a script can detect it; late frames are
    // only printed.
    return failures == 0 ? 0 : 1;
}
