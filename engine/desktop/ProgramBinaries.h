// Linked programs kept in the driver's own binary form from one start to the next.
#pragma once

#include "engine/desktop/Gl.h"

#include <filesystem>
#include <string>

namespace engine::desktop {

/// A GLSL compile, however small, wakes the driver's compiler, and Mesa then keeps its built-in
/// functions and types in memory for the rest of the process (about 6.5 MB), while a program
/// handed over as the driver's own binary never needs them. A program linked once is kept here
/// under a name made from the driver and the program's sources; the next start links it from
/// that file. A file the driver refuses (another driver or version of it, a damaged file) is
/// compiled from the sources again and written anew. Use with the program's context current.
/// The CPUs this process may run on; 0 when that is not known.
int allowedCpuCount();

class ProgramBinaries {
public:
    /// The player's cache folder, $XDG_CACHE_HOME/orvball/programs or else
    /// $HOME/.cache/orvball/programs; keeps nothing without either, or where the driver offers no
    /// binary format (the browser's WebGL has none).
    static ProgramBinaries forPlayer();
    explicit ProgramBinaries(std::filesystem::path folder);

    /// The name these sources are kept under for the driver current and the CPUs this process
    /// may use.
    std::string key(const std::string& header, const char* vertexSource, const char* fragmentSource) const;
    /// Whether something is kept under `key` (the driver may still refuse it).
    bool holds(const std::string& key) const;
    /// A program linked from what is kept under `key`, or 0 when nothing usable is.
    GLuint link(const std::string& key) const;
    /// Keeps linked `program` under `key`. Written beside and then renamed over, so that another
    /// start never reads half a file; a failure keeps nothing (the next start compiles again).
    void keep(const std::string& key, GLuint program) const;

private:
    std::filesystem::path folder_;  ///< empty: nothing is kept
};

} // namespace engine::desktop
