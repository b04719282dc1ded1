// Runs one of the project's programs as a child process, the way a player or a script would.
#include "tests/support/ProgramRun.h"

#include <csignal>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace tests {

namespace {

// Starts `program` with its standard output and error on one pipe; returns its pid and sets
// `output` to the pipe's reading end.
pid_t start(const std::string& program, const std::vector<std::string>& args, int& output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("runProgram: no pipe");
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argvStrings, which must be complete by now: a later insertion could
    // move the strings.
    for (std::string& s : argvStrings) argv.push_back(s.data());
    // execv() finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("runProgram: fork failed");
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        // Reached only when execv() fails. _exit() skips the exit handlers and stream buffers
        // copied from the test process, and the caller sees exit code 127.
        _exit(127);
    }
    // The parent must give up its writing end, or readAll() would never see the end of the output.
    close(pipeEnds[1]);
    output = pipeEnds[0];
    return pid;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    // read() returns 0 once every writing end is closed, which normally happens when the program
    // ends.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

ProgramResult reap(pid_t pid, std::string output) {
    ProgramResult result;
    result.output = std::move(output);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    int output = -1;
    const pid_t pid = start(program, args, output);
    // The output is drained before waiting: a program that filled the pipe would block on writing
    // and never exit.
    return reap(pid, readAll(output));
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args) {
    pid_ = start(program, args, output_);
    // A thread drains the pipe while the test does other things, so a talkative program does not
    // stall.
    reader_ = std::thread([this] { collected_ = readAll(output_); });
}

RunningProgram::~RunningProgram() {
    if (!waited_) {
        // The kill closes the program's end of the pipe, which lets wait() join the reader;
        // destroying a thread still joinable would terminate the test process.
        signal(SIGKILL);
        wait();
    }
}

void RunningProgram::signal(int signal) {
    // Once reaped, the pid may belong to another process, so nothing is sent.
    if (!waited_) kill(pid_, signal);
}

ProgramResult RunningProgram::wait() {
    if (!waited_) {
        // Joining first makes collected_ complete and free of concurrent writes before it is
        // moved; later calls return the stored result.
        reader_.join();
        result_ = reap(pid_, std::move(collected_));
        waited_ = true;
    }
    return result_;
}

} // namespace tests
