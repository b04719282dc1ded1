// Linked programs kept in the driver's own binary form from one start to the next.
#include "engine/desktop/ProgramBinaries.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif
#include <unistd.h>

namespace engine::desktop {

namespace {

#if !defined(__EMSCRIPTEN__)
// Changed whenever the file's layout changes, so that an old file is never read as a new one.
constexpr char magic[8] = {'o', 'r', 'v', 'p', 'r', 'o', 'g', '1'};
#endif

std::uint64_t fnv1a(std::uint64_t hash, const char* text) {
    for (const char* c = text ? text : ""; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    // A separator, so that moving text from one part to the next changes the key.
    return (hash ^ 0xffu) * 1099511628211ull;
}

const char* glText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

// Mesa's software renderer refuses a binary made by a process allowed another count of CPUs
// (what it knows of the CPU goes into the binary's check); a player's machine keeps its count,
// but a process pinned to a few CPUs would otherwise compile again each time it alternates with
// one that is not.
std::string allowedCpus() {
    const int count = allowedCpuCount();
    return count > 0 ? std::to_string(count) : std::string();
}

bool driverKeepsBinaries() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

} // namespace

int allowedCpuCount() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    return CPU_COUNT(&allowed);
#endif
}

ProgramBinaries ProgramBinaries::forPlayer() {
    if (!driverKeepsBinaries()) return ProgramBinaries({});
    // The player's own environment says where their caches go, as it does for the driver's.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return ProgramBinaries(std::filesystem::path(cache) / "orvball" / "programs");
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return ProgramBinaries(std::filesystem::path(home) / ".cache" / "orvball" / "programs");
    return ProgramBinaries({});
}

ProgramBinaries::ProgramBinaries(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ProgramBinaries::key(const std::string& header, const char* vertexSource, const char* fragmentSource) const {
    std::uint64_t hash = 14695981039346656037ull;
    const std::string cpus = allowedCpus();
    for (const char* part : {glText(GL_VENDOR), glText(GL_RENDERER), glText(GL_VERSION), cpus.c_str(), header.c_str(),
                             vertexSource, fragmentSource})
        hash = fnv1a(hash, part);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
    return name;
}

GLuint ProgramBinaries::link(const std::string& key) const {
#if defined(__EMSCRIPTEN__)
    (void)key;
    return 0;
#else
    if (folder_.empty()) return 0;
    std::ifstream in(folder_ / key, std::ios::binary);
    if (!in) return 0;
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t head = sizeof magic + sizeof(std::uint32_t);
    if (file.size() <= head || std::memcmp(file.data(), magic, sizeof magic) != 0) return 0;
    std::uint32_t format = 0;
    std::memcpy(&format, file.data() + sizeof magic, sizeof format);
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, file.data() + head, static_cast<GLsizei>(file.size() - head));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
#endif
}

bool ProgramBinaries::holds(const std::string& key) const {
    std::error_code error;
    return !folder_.empty() && std::filesystem::exists(folder_ / key, error);
}

void ProgramBinaries::keep(const std::string& key, GLuint program) const {
#if defined(__EMSCRIPTEN__)
    (void)key;
    (void)program;
#else
    if (folder_.empty()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return;
    // Another start, or another thread of this one (see DrawWarmUp), may write the same key at
    // once: each writes its own file, and the last rename wins whole.
    const std::size_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    const std::filesystem::path part =
        folder_ / (key + "." + std::to_string(getpid()) + "-" + std::to_string(thread) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const auto bits = static_cast<std::uint32_t>(format);
        out.write(magic, sizeof magic);
        out.write(reinterpret_cast<const char*>(&bits), sizeof bits);
        out.write(binary.data(), written);
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, error);
            return;
        }
    }
    std::filesystem::rename(part, folder_ / key, error);
    if (error) std::filesystem::remove(part, error);
#endif
}

} // namespace engine::desktop
