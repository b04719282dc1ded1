// A linked GL shader program made from a vertex and a fragment source.
#pragma once

#include "engine/desktop/Gl.h"

#include <memory>
#include <string>

namespace engine::desktop {

/// Owns one GL program; needs the context it was made in to be current.
class ShaderProgram {
public:
    /// Compiles both sources behind `header` (the version line) and links them, or links the
    /// driver's binary of them kept from an earlier start (see ProgramBinaries); nullptr and one
    /// line in `error` (with the driver's log) when that fails.
    static std::unique_ptr<ShaderProgram> build(const std::string& header, const char* vertexSource,
                                                const char* fragmentSource, std::string& error);
    /// Whether build() with these would find a binary kept from an earlier start (which the
    /// driver may still refuse).
    static bool kept(const std::string& header, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return program_; }
    /// Location of a uniform; -1 when the program has none of that name (GL ignores -1).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    explicit ShaderProgram(GLuint program) : program_(program) {}
    GLuint program_;
};

} // namespace engine::desktop
