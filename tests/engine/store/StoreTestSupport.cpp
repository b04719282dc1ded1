// Shared pieces of the store tests: files, bytes and child processes.
#include "StoreTestSupport.h"

#include "engine/store/MoveAside.h"
#include "engine/store/SqliteConnection.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::store::test {

// Lets a test act on a save from outside the store, through plain SQL or from a child process that
// dies without cleaning up. For the latter, the child writes one NUL-terminated report into a pipe
// and sleeps; the parent reads up to the NUL, then kills and reaps it.
std::filesystem::path companion(const std::filesystem::path& file, const char* suffix) {
    return companionFile(file, suffix);
}

void execOn(const std::filesystem::path& path, const char* sql) {
    // A failed ASSERT here returns from this function only; the calling test records the failure
    // and runs on.
    std::optional<SqliteError> error;
    auto db = SqliteConnection::open(path, error);
    ASSERT_TRUE(db) << error->message;
    error = db->exec(sql);
    ASSERT_FALSE(error) << error->message;
}

namespace {

[[noreturn]] void reportThenWait(int reportFd, std::string report) {
    report.push_back('\0');
    if (write(reportFd, report.data(), report.size()) != static_cast<ssize_t>(report.size())) {
        // _exit skips the exit handlers and buffered output inherited from the parent. The parent
        // then sees the pipe end without a NUL.
        _exit(3);
    }
    for (;;) {
        pause();
    }
}

[[noreturn]] void childMain(int reportFd, const std::function<void(const ReportThenWait&)>& body) {
    const ReportThenWait report = [reportFd](const std::string& text) { reportThenWait(reportFd, text); };
    try {
        body(report);
        // Every way out of the body ends in a report, so the child never returns into the parent's
        // test run.
        reportThenWait(reportFd, "the child's body returned without reporting");
    } catch (const std::exception& error) {
        reportThenWait(reportFd, std::string("the child threw: ") + error.what());
    }
}

} // namespace

std::string runInChildThenKill(const std::function<void(const ReportThenWait&)>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "fork failed";
    }
    if (child == 0) {
        close(fds[0]);
        childMain(fds[1], body);
    }
    // With its own write end open, the parent would never see the pipe end, and a child that died
    // early would leave it reading forever.
    close(fds[1]);
    std::string report;
    char c = 0;
    bool complete = false;
    while (!complete && read(fds[0], &c, 1) == 1) {
        complete = c == '\0';
        if (!complete) {
            report.push_back(c);
        }
    }
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete) {
        return "the child ended before reporting: " + report;
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        return "the child was not killed by SIGKILL; its report: " + report;
    }
    return report;
}

} // namespace engine::store::test
