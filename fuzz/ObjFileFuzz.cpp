// Fuzz target: arbitrary bytes as an OBJ mesh file give a mesh or one error line, never a crash.
#include "engine/render/ObjFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::render::parseObj(text, "fuzz.obj");
    if (parsed.error.empty() == parsed.mesh.indices.empty()) std::abort();
    for (const std::uint32_t index : parsed.mesh.indices) {
        if (index >= parsed.mesh.vertices.size()) std::abort();
    }
    return 0;
}
