// The OpenGL API of the window layer: libepoxy's loader on the desktop; in the browser, WebGL 2
// as GLES 3 (emscripten), which the same calls and shaders fit.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
