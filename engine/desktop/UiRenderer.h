// Drawing ImGui's lists with a program of the game's own.
#pragma once

#include "engine/desktop/Gl.h"
#include "engine/desktop/ShaderProgram.h"

#include <imgui.h>

#include <memory>
#include <string>

namespace engine::desktop {

/// Draws a frame's ImGui lists over the framebuffer bound. ImGui's own OpenGL backend compiles
/// its program from source at every start, which would wake the driver's GLSL compiler that the
/// game's other programs, kept as binaries, leave asleep (see ProgramBinaries); this draws the
/// same triangles through a ShaderProgram. May draw on any context that shares the one it was
/// made in (its vertex array is made per draw: those are not shared), one context at a time.
class UiRenderer {
public:
    /// nullptr and one line in `error` when the program does not build.
    static std::unique_ptr<UiRenderer> create(const std::string& header, std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws `ui` (ImGui's draw data, or a copy of it) at the viewport of its display size times
    /// its framebuffer scale; leaves the GL state it changes as it found it.
    void draw(const ImDrawData& ui) const;
    /// Draws `count` lists (copies of ImGui's, say) as the UI of a display of `size` points at
    /// `position`, `scale` pixels a point.
    void draw(ImDrawList* const* lists, int count, ImVec2 position, ImVec2 size, ImVec2 scale) const;
    /// Draws `list` as the whole UI of a one-pixel display: a first draw on another context.
    void warm(ImDrawList* list) const;
    /// One white glyph-atlas texel in a pixel's clip, through the same program and texture as the
    /// UI: what a warm-up draws. Made with ImGui's context current; the caller frees it (IM_DELETE).
    static ImDrawList* onePixelList();

private:
    explicit UiRenderer(std::unique_ptr<ShaderProgram> program);

    std::unique_ptr<ShaderProgram> program_;
    GLint projection_ = -1;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
};

} // namespace engine::desktop
