// The signals that ask the program to end, taken between frames so that the game quits its own way.
#pragma once

#include <optional>
#include <string>

namespace engine::runtime {

/// SIGINT, SIGTERM and SIGHUP, read as events instead of ending the process where they land: a
/// session polls them each frame and ends through the game's own quit, which saves the run and
/// lets the store write itself (see GameSession::requestQuit). While one lives the three signals
/// are blocked in the thread that made it and in every thread started after, so make it on the
/// main thread before any other thread exists. Where the system has no way to read signals so,
/// it does nothing and the signals keep their usual effect.
class QuitSignals {
public:
    QuitSignals();
    /// Gives the signals back their usual effect.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /// The signal that arrived since the last call, if any; never waits.
    std::optional<int> take();
    /// "SIGINT", "SIGTERM", "SIGHUP", or the number for another.
    static std::string name(int signal);

private:
    // Unused where the system cannot read signals so (the browser build).
    [[maybe_unused]] int descriptor_ = -1;
};

} // namespace engine::runtime
