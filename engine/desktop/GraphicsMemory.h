// How much graphics memory the driver of the current GL context says it has.
#pragma once

#include <string>

namespace engine::desktop {

/// What was found out, and how.
struct GraphicsMemory {
    int megabytes = 0;
    std::string source;  ///< for the log: where the figure came from
    bool software = false;  ///< every pixel is drawn by the CPU
};

/// Asks the driver of the current context: GLX_MESA_query_renderer, else the vendors' memory
/// queries. A software renderer (its memory is the machine's, but every pixel costs CPU time)
/// gets `softwareMegabytes`; a driver that says nothing gets `unknownMegabytes`.
GraphicsMemory queryGraphicsMemory();

/// What a software renderer is taken to have: little enough that the game starts at its lowest
/// quality level.
constexpr int softwareMegabytes = 256;
/// What a driver that says nothing is taken to have: a middle value.
constexpr int unknownMegabytes = 1024;

} // namespace engine::desktop
