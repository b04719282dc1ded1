// The names of the 32 level scenes: eight layouts at four difficulties.
#pragma once

#include <string>
#include <vector>

namespace tests {

inline std::vector<std::string> allLevelNames() {
    std::vector<std::string> names;
    for (int number = 1; number <= 8; ++number)
        for (const char* suffix : {"e", "", "h", "i"}) names.push_back("level" + std::to_string(number) + suffix);
    return names;
}

} // namespace tests
