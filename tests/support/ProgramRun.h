// Runs one of the project's programs as a child process, the way a player or a script would.
#pragma once

#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

namespace tests {

/// How a program run ended and what it printed.
struct ProgramResult {
    int exitCode = -1;     ///< the exit status, or -1 when a signal ended it
    int signal = 0;        ///< the signal that ended it, or 0
    std::string output;    ///< standard output and standard error, interleaved as written
};

/// Runs `program` with `args` (no shell: each argument reaches it unchanged) and waits for it.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args);

/// A program started in the background, for tests that act on it while it runs: look at its
/// files, run a second program beside it, kill it at a moment of the test's choosing.
class RunningProgram {
public:
    /// Starts `program` with `args` as runProgram() does; its output is collected meanwhile.
    RunningProgram(const std::string& program, const std::vector<std::string>& args);
    /// Kills the program with SIGKILL if it still runs, and reaps it.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    /// Sends `signal` to the program (nothing once it has been waited for).
    void signal(int signal);
    /// Waits for the program to end; its exit, signal and whole output.
    ProgramResult wait();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string collected_;
    std::thread reader_;
    bool waited_ = false;
    ProgramResult result_;
};

} // namespace tests
