// Fuzz target: arbitrary bytes as the save file must open (or be set aside), never crash.
#include "engine/store/SqliteStore.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class QuietLog final : public platform::Log {
public:
    void info(std::string_view) override {}
    void error(std::string_view) override {}
};

// Makes the folder on the first call and returns the same one afterwards, so inputs share it.
std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        char pattern[] = "/tmp/orvball-fuzz-store-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = folder();
    // Clears whatever the previous input left, including files made beside the save, so each input
    // starts from its own bytes alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
    const std::filesystem::path save = dir / "save.db";
    {
        // The block closes the file, so its bytes are written out before the store opens it.
        std::ofstream file(save, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QuietLog log;
    engine::store::SqliteStore store(save, log);
    (void)store.getInt("level1e");
    (void)store.getString("resumelevelname");
    store.setFloat("t", 12.5f);
    store.deleteKey("resume");
    // Only a save that reports success has to survive reopening.
    if (!store.save()) return 0;
    engine::store::SqliteStore reopened(save, log);
    // 12.5 is exact in binary, so the comparison needs no tolerance.
    if (reopened.getFloat("t") != 12.5f) std::abort();
    return 0;
}
