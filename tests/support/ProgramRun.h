// Runs one of the project's programs as a child process, the way a player or a script would.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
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

/// Starts `program` with `args`, its output going to `outputFile`; once `ready()` holds (polled
/// every 20 ms, for at most `readySeconds`) sends it `signal`, then waits for it to end. When it
/// was never ready it is killed and the result says signal SIGKILL.
ProgramResult runProgramAndSignal(const std::string& program, const std::vector<std::string>& args,
                                  const std::filesystem::path& outputFile, const std::function<bool()>& ready,
                                  int signal, double readySeconds = 30.0);

} // namespace tests
