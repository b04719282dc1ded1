// What the tests of the real program share: running it, reading its files and its output.
#include "tests/reliability/ProgramFiles.h"

#include <fstream>
#include <random>
#include <sstream>

namespace tests {

ProgramResult runGame(const std::vector<std::string>& args) { return runProgram(ORVBALL_PROGRAM, args); }

// Takes the low eight bits of one draw per byte, so with the same seed a shorter result is a
// prefix of a longer one.
std::string garbage(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// With no overwrite option given, a file already present under `to` makes the copy throw.
void copyAssets(const std::filesystem::path& to) {
    std::filesystem::copy(ORVBALL_ASSETS_DIR, to, std::filesystem::copy_options::recursive);
}

// Works by exclusion: a line of no known harmless form counts as a problem, even an empty one.
// "usage:" must be the whole line, so "usage: x" is kept.
std::vector<std::string> problemLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const bool quiet = line.starts_with("info: ") || line.starts_with("scene=") || line.starts_with("frame_us ") ||
                           line.starts_with("report ") || line == "usage:" || line.starts_with("  ") ||
                           line.starts_with("for tests and measurements");
        if (!quiet) lines.push_back(line);
    }
    return lines;
}

// Searches the whole text, not line starts, since sanitizers print a process id or source position
// before these marks.
bool sanitizerReported(const std::string& output) {
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"}) {
        if (output.find(mark) != std::string::npos) return true;
    }
    return false;
}

} // namespace tests
