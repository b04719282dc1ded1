// Fitting Mesa's software renderer to the machine the game may run on.
#include "engine/desktop/SoftwareGl.h"

#if !defined(__EMSCRIPTEN__)
#include <malloc.h>
#include <sched.h>
#include <unistd.h>
#endif

#include <cstdlib>

namespace engine::desktop {

// Fits a software renderer's thread count and the C library's allocator to this process.
// rasterizerThreadsFor() decides from plain numbers, and fitSoftwareRendererToCpus() feeds it the
// CPU affinity, the online count and LP_NUM_THREADS, then writes its answer back to that variable.
// For example, 4 allowed of 16 online gives 4, while 16 of 16 changes nothing.
std::optional<int> rasterizerThreadsFor(int allowedCpus, int onlineCpus, const char* asked) {
    if (asked && *asked) return std::nullopt;
    if (allowedCpus <= 0 || onlineCpus <= 0 || allowedCpus >= onlineCpus) return std::nullopt;
    return allowedCpus;
}

#if defined(__EMSCRIPTEN__)

std::string fitSoftwareRendererToCpus() { return {}; }

void keepFreedMemoryForReuse() {}
void returnFreedMemory() {}

#else

std::string fitSoftwareRendererToCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return {};
    // sysconf gives -1 on failure, which rasterizerThreadsFor() answers with no count.
    const int online = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    const std::optional<int> threads = rasterizerThreadsFor(CPU_COUNT(&allowed), online, std::getenv("LP_NUM_THREADS"));
    if (!threads) return {};
    setenv("LP_NUM_THREADS", std::to_string(*threads).c_str(), 1);
    return "desktop: LP_NUM_THREADS=" + std::to_string(*threads) + ", a software renderer's thread per CPU this process may use (" +
           std::to_string(online) + " online)";
}

void keepFreedMemoryForReuse() {
    // 32 MB is where the C library's own sliding threshold for mapping blocks stops anyway.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the top of the heap goes back by itself only past this size;
    // returnFreedMemory() does not wait for it.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void returnFreedMemory() { malloc_trim(0); }

#endif

} // namespace engine::desktop
