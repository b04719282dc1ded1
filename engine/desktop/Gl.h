// The OpenGL API of the window layer: libepoxy's loader on the desktop; in the browser, WebGL 2
// as GLES 3 (emscripten), which the same calls and shaders fit.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <emscripten/html5_webgl.h>

#include <cstring>
#else
#include <epoxy/gl.h>
#endif

namespace engine::desktop {

/// Whether the current context offers the extension `name` (as desktop GL names it, "GL_...").
inline bool hasGlExtension(const char* name) {
#if defined(__EMSCRIPTEN__)
    // WebGL names its extensions without the "GL_" and offers one only once it is asked for.
    if (std::strncmp(name, "GL_", 3) == 0) name += 3;
    return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), name);
#else
    return epoxy_has_gl_extension(name);
#endif
}

} // namespace engine::desktop
