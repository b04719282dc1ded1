// A linked GL shader program.
#include "engine/desktop/ShaderProgram.h"

#include "engine/desktop/ProgramBinaries.h"

#include <vector>

namespace engine::desktop {

namespace {

// Turns a vertex and a fragment source into a linked program, trying a stored binary before
// compiling. build() asks ProgramBinaries for a program under a key made from the header and both
// sources; only when that gives 0 does it compile, link and hand the result to keep() under the
// same key. kept() makes its key the same way, so both agree on what counts as the same program.
// GL objects made on a failing path are deleted before nullptr is returned.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A reported length of 0 still gets one zero byte, so the function returns an empty string
    // instead of reading an empty buffer.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum stage, const std::string& header, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the strings in order, which puts the version line ahead of everything in `source`;
    // the null lengths below mean both are zero-terminated.
    const char* parts[] = {header.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + shaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

} // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const std::string& header, const char* vertexSource,
                                                    const char* fragmentSource, std::string& error) {
    const ProgramBinaries binaries = ProgramBinaries::forPlayer();
    const std::string key = binaries.key(header, vertexSource, fragmentSource);
    if (const GLuint kept = binaries.link(key)) return std::unique_ptr<ShaderProgram>(new ShaderProgram(kept));
    const GLuint vertex = compile(GL_VERTEX_SHADER, header, vertexSource, error);
    if (!vertex) return nullptr;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, header, fragmentSource, error);
    if (!fragment) {
        // The vertex shader has already compiled by now, and nothing after this return would
        // delete it.
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
#if !defined(__EMSCRIPTEN__)
    // The hint only affects links made after it, so it must come before glLinkProgram.
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(program);
    // Shaders still attached would live, compiled, as long as the program.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        binaries.keep(key, program);
        return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
    }
    // A longer log is cut to 1023 characters and its closing zero.
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    error = std::string("shader link: ") + text;
    glDeleteProgram(program);
    return nullptr;
}

bool ShaderProgram::kept(const std::string& header, const char* vertexSource, const char* fragmentSource) {
    const ProgramBinaries binaries = ProgramBinaries::forPlayer();
    return binaries.holds(binaries.key(header, vertexSource, fragmentSource));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

} // namespace engine::desktop
