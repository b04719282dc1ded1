// The signals that ask the program to end, taken between frames so that the game quits its own way.
#include "engine/runtime/QuitSignals.h"

#include <csignal>
#include <mutex>

#if defined(__linux__)
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

namespace engine::runtime {

namespace {

#if defined(__linux__)
sigset_t quitSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// Signal masks pass to child processes (a browser the game opens) and through exec: a child
// must not be deaf to SIGTERM because the game reads its own signals from a descriptor.
void unblockInChild() {
    const sigset_t set = quitSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
#endif

} // namespace

QuitSignals::QuitSignals() {
#if defined(__linux__)
    // A handler could only set a flag; a descriptor needs no process-wide state of ours. The one
    // exception is the fork hook, which the system keeps for the process's life: register it once.
    static std::once_flag forkHook;
    std::call_once(forkHook, [] { pthread_atfork(nullptr, nullptr, unblockInChild); });
    const sigset_t set = quitSet();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    descriptor_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor_ < 0) pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#endif
}

QuitSignals::~QuitSignals() {
#if defined(__linux__)
    if (descriptor_ < 0) return;
    close(descriptor_);
    const sigset_t set = quitSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#endif
}

std::optional<int> QuitSignals::take() {
#if defined(__linux__)
    if (descriptor_ < 0) return std::nullopt;
    signalfd_siginfo info{};
    if (read(descriptor_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return std::nullopt;
    return static_cast<int>(info.ssi_signo);
#else
    return std::nullopt;
#endif
}

std::string QuitSignals::name(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#if defined(SIGHUP)
    case SIGHUP: return "SIGHUP";
#endif
    default: return "signal " + std::to_string(signal);
    }
}

} // namespace engine::runtime
