// The orvball-posserver program as a process: it serves, and stops cleanly on SIGTERM.
#include "engine/http/Connection.h"
#include "tests/online/RawClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program with `args`, its stderr on a pipe.
struct Program {
    // The pipe is made before the fork so that both processes hold its ends. If the pipe or the
    // fork fails, pid stays at or becomes -1, which the tests check before they go on.
    explicit Program(std::initializer_list<const char*> args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            // argv[0] is the program's own path, and execv needs a null pointer after the last
            // argument.
            std::vector<char*> argv{const_cast<char*>(ORVBALL_POSSERVER)};
            for (const char* a : args) argv.push_back(const_cast<char*>(a));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process, which would otherwise run or be written a second time.
            _exit(127);
        }
        // The parent must drop its copy of the write end, or a read after the program has ended
        // would wait for ever instead of seeing the end of the stream.
        close(fds[1]);
        err = fdopen(fds[0], "r");
    }
    // Kills a program that a failed test left running, then collects it so that no zombie remains.
    // A process already collected must not be signalled, since its number may belong to another
    // one by then.
    ~Program() {
        if (err) fclose(err);
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Blocks until a whole line has come, the stream ends or the buffer is full. The newline stays
    // in the result, and an empty string means that there is nothing more to read.
    std::string line() {
        char buffer[512];
        return err && fgets(buffer, sizeof buffer, err) ? std::string(buffer) : std::string{};
    }
    /// Whether the program ended within `limit` (polled, so a hung stop fails the test, not CI).
    bool endsWithin(std::chrono::milliseconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < giveUp) {
            int status = 0;
            // With WNOHANG the call returns 0 while the program still runs, and its pid once it
            // has ended and been collected.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                reaped = true;
                // Kept because a process can be collected only once; exitCode() answers from here
                // afterwards. An end by a signal gives -1.
                code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Waits without a limit unless endsWithin() has already collected the program, so a test that
    // fears a hang calls that one first.
    int exitCode() {
        if (reaped) return code;
        int status = 0;
        waitpid(pid, &status, 0);
        reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;
    FILE* err = nullptr;
    bool reaped = false;
    int code = -1;
};

TEST(PosServerProgramTest, ServesUntilSigtermThenStopsCleanly) {
    // Port 0 lets the system pick a free port, so the test has to learn the address from the line
    // that the program prints.
    Program program({"--port", "0", "--base", "/pos/", "--threads", "4"});
    ASSERT_GT(program.pid, 0);
    const std::string serving = program.line();
    const std::string prefix = "orvball-posserver: serving ";
    ASSERT_EQ(serving.rfind(prefix, 0), 0u) << serving;
    // The last -1 cuts off the newline that line() leaves at the end.
    const std::string base = serving.substr(prefix.size(), serving.size() - prefix.size() - 1);
    EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
    {
        // The scope closes the connection before the signal is sent; stopping with clients
        // attached is the subject of the next test.
        engine::http::Connection connection;
        EXPECT_EQ(connection.get(base + "ajaxwrite.php?x=1&y=2").status, 200);
        EXPECT_EQ(connection.get(base + "ready.php").body, "2");
    }
    kill(program.pid, SIGTERM);
    // The two requests are the write and the read of y above. The comparison takes in the whole
    // line, so a miscount fails as well.
    EXPECT_EQ(program.line(), "orvball-posserver: stopped on SIGTERM after 2 requests, 1 writes accepted\n");
    EXPECT_EQ(program.exitCode(), 0);
}

// Clients in the middle of a request hold nothing up: the stop does not wait for them.
TEST(PosServerProgramTest, SigtermStopsAtOnceWithSlowClientsAttached) {
    Program program({"--port", "0", "--threads", "2"});
    ASSERT_GT(program.pid, 0);
    const std::string serving = program.line();
    const std::size_t colon = serving.rfind(':');
    ASSERT_NE(colon, std::string::npos) << serving;
    // The last colon stands before the port, and stoi stops at the slash after the digits.
    const int port = std::stoi(serving.substr(colon + 1));
    // Holds the clients so that their connections stay open until after the signal.
    std::vector<std::unique_ptr<tests::RawClient>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<tests::RawClient>(port));
        // The blank line that ends the headers is left out, so the server has to go on waiting for
        // the rest of each request.
        ASSERT_TRUE(slow.back()->send("GET /orvball/readx.php HTTP/1.1\r\nHost: x\r\n")) << i;
    }
    {
        engine::http::Connection idle;
        // A complete request is answered although 200 unfinished ones share two threads. The
        // connection then stays open, idle, through the stop.
        EXPECT_EQ(idle.get("http://127.0.0.1:" + std::to_string(port) + "/orvball/ajax.php").status, 200);
        kill(program.pid, SIGTERM);
        // Far less than the slow clients' deadline and the kept-alive connection's idle time.
        ASSERT_TRUE(program.endsWithin(std::chrono::seconds(3)));
    }
    EXPECT_EQ(program.exitCode(), 0);
}

// A Redis that is not there does not stop the server: it serves what it has and refuses writes.
TEST(PosServerProgramTest, StartsWithRedisAwayReadingZeroAndRefusingWrites) {
    Program program({"--port", "0", "--threads", "1", "--store", "redis://127.0.0.1:1/2"});
    ASSERT_GT(program.pid, 0);
    EXPECT_EQ(program.line(), "orvball-posserver: position kept in redis://127.0.0.1:1/2\n");
    // Lines about the store may come before the serving line, in any number, and are skipped. If
    // the program has ended, line() gives an empty string, which leaves the loop and fails the
    // prefix check.
    std::string serving = program.line();
    while (serving.starts_with("posserver: store")) serving = program.line();
    const std::string prefix = "orvball-posserver: serving ";
    ASSERT_EQ(serving.rfind(prefix, 0), 0u) << serving;
    const std::string base = serving.substr(prefix.size(), serving.size() - prefix.size() - 1);
    engine::http::Connection connection;
    const auto read = connection.get(base + "readx.php");
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, "0");
    // 503 rather than 400: the numbers are good, but the store cannot take them.
    EXPECT_EQ(connection.get(base + "ajaxwrite.php?x=1&y=2").status, 503);
    kill(program.pid, SIGTERM);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(PosServerProgramTest, BadOptionsNameTheOptionAndExitWithTwo) {
    struct Row {
        std::initializer_list<const char*> args;
        std::string message;
    };
    // Each message is only a part of the line looked for, so the "disk" row can leave out the
    // quoted value that the row before it checks.
    const Row rows[] = {
        {{"--port", "70000"}, "--port: expected 0 to 65535"},
        {{"--base", "pos"}, "--base: expected a folder"},
        {{"--threads", "0"}, "--threads: expected 1 to 256"},
        {{"--fly"}, "--fly: unknown option"},
        {{"--bind"}, "--bind: expected a value after it"},
        {{"--store", "redis://cache"}, "--store: memory or expected redis://HOST:PORT[/DB], got \"redis://cache\""},
        {{"--store", "disk"}, "--store: memory or expected redis://HOST:PORT[/DB]"},
    };
    for (const Row& row : rows) {
        Program program(row.args);
        ASSERT_GT(program.pid, 0);
        EXPECT_NE(program.line().find(row.message), std::string::npos) << row.message;
        // A code of 2 also tells a refused option from a program that could not be started, which
        // would give 127.
        EXPECT_EQ(program.exitCode(), 2) << row.message;
    }
}

} // namespace
