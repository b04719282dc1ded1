// A texture that the scene draws into and later reads from: filtered, clamped at its edges.
#pragma once

#include "engine/desktop/Gl.h"

namespace engine::desktop {

/// Makes a `width` x `height` texture with no contents, linear filtering and clamped edges, and
/// leaves it bound to GL_TEXTURE_2D. The caller owns (and deletes) it.
inline GLuint makeTargetTexture(GLint internalFormat, int width, int height, GLenum format, GLenum type) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace engine::desktop
