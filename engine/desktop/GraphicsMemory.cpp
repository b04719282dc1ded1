// How much graphics memory the driver of the current GL context says it has.
#include "engine/desktop/GraphicsMemory.h"

#include "engine/desktop/Gl.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

namespace engine::desktop {

namespace {
// Browsers hide the GPU's memory; they tell its name when asked for it, and a software one is
// named so (Chromium's SwiftShader on machines without a GPU).
EM_JS(int, rendersInSoftware, (), {
    var gl = typeof GLctx !== "undefined" ? GLctx : null;
    var info = gl ? gl.getExtension("WEBGL_debug_renderer_info") : null;
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
} // namespace

GraphicsMemory queryGraphicsMemory() {
    if (rendersInSoftware()) return {softwareMegabytes, "a software renderer"};
    return {unknownMegabytes, "no figure from the browser"};
}

} // namespace engine::desktop

#else

#include <epoxy/glx.h>
#include <SDL.h>

#include <array>
#include <cstring>

namespace engine::desktop {

namespace {

bool softwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

// Only where the context is a GLX one: SDL may have made an EGL context instead.
bool glxMemory(unsigned& megabytes, bool& accelerated) {
    // SDL makes GLX contexts on X11 only; elsewhere libGLX may not even be there to ask.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 || !glXGetCurrentContext()) return false;
    ::Display* display = glXGetCurrentDisplay();
    if (!display || !epoxy_has_glx(display) || !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer")) return false;
    unsigned value[3] = {};
    if (!glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, value)) return false;
    megabytes = value[0];
    unsigned fast[3] = {1, 0, 0};
    if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_ACCELERATED_MESA, fast)) accelerated = fast[0] != 0;
    return true;
}

} // namespace

GraphicsMemory queryGraphicsMemory() {
    unsigned megabytes = 0;
    bool accelerated = true;
    const bool fromGlx = glxMemory(megabytes, accelerated);
    if (!accelerated || softwareRenderer()) return {softwareMegabytes, "a software renderer", true};
    if (fromGlx && megabytes > 0) return {static_cast<int>(megabytes), "GLX_MESA_query_renderer"};
    // Both report kilobytes.
    GLint kilobytes = 0;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
        if (kilobytes > 0) return {kilobytes / 1024, "GL_NVX_gpu_memory_info"};
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        std::array<GLint, 4> free{};
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, free.data());
        if (free[0] > 0) return {free[0] / 1024, "GL_ATI_meminfo (free)"};
    }
    return {unknownMegabytes, "no driver figure"};
}

} // namespace engine::desktop

#endif
