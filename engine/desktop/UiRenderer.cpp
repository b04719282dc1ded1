// Drawing ImGui's lists with a program of the game's own.
#include "engine/desktop/UiRenderer.h"

#include "engine/desktop/SceneShaders.h"

#include <imgui.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine::desktop {

namespace {

// What draw() changes, put back after it: the scene's passes set only what they need.
struct SavedState {
    // The initial values hardly matter: the constructor reads every field from GL before anything
    // is changed.
    GLint program = 0, texture = 0, activeTexture = 0, arrayBuffer = 0, vertexArray = 0;
    std::array<GLint, 4> viewport{}, scissorBox{};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEquation = 0;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depth = GL_FALSE, stencil = GL_FALSE, scissor = GL_FALSE;

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The texture binding is kept per unit, so the active unit is noted first and unit 0, the
        // one draw() binds on, is then queried.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox.data());
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquation);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    // Runs when draw() leaves its scope, after its own vertex array has been deleted.
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        // Unit 0 is still active here, so the texture returns to the unit it was read from; only
        // then is the caller's active unit restored.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        // The index buffer binding is part of the vertex array and comes back with it.
        // GL_ARRAY_BUFFER is not, so it is restored on its own.
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBlendEquation(static_cast<GLenum>(blendEquation));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        const auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        set(GL_DEPTH_TEST, depth);
        set(GL_STENCIL_TEST, stencil);
        set(GL_SCISSOR_TEST, scissor);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    }
};

// Describes ImDrawVert to attributes 0 to 2 of the bound vertex array. Each pointer captures the
// buffer bound to GL_ARRAY_BUFFER at the time of the call, so the vertex buffer must be bound
// before this runs.
void bindVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    // GL_TRUE maps the colour bytes 0..255 to 0..1, so the shader receives 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
}

} // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(const std::string& header, std::string& error) {
    auto program = ShaderProgram::build(header, shaders::uiVertex, shaders::uiFragment, error);
    if (!program) {
        error = "the UI's program: " + error;
        return nullptr;
    }
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(program)));
}

// The buffers are only named here; draw() gives them storage for each list. The sampler is pointed
// at unit 0 once, as the program keeps the value.
UiRenderer::UiRenderer(std::unique_ptr<ShaderProgram> program) : program_(std::move(program)) {
    projection_ = program_->uniform("uProjection");
    glUseProgram(program_->id());
    glUniform1i(program_->uniform("uTexture"), 0);
    glUseProgram(0);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

// Sets the shared state once, then for each list uploads its vertices and indices and issues its
// commands in order, changing only scissor and texture between them. A display without area, such
// as a minimised window's, or one without lists returns before any GL state is read or touched.
void UiRenderer::draw(const ImDrawData& ui) const {
    const float scaleX = ui.FramebufferScale.x, scaleY = ui.FramebufferScale.y;
    const auto width = static_cast<GLsizei>(ui.DisplaySize.x * scaleX);
    const auto height = static_cast<GLsizei>(ui.DisplaySize.y * scaleY);
    if (width <= 0 || height <= 0 || ui.CmdListsCount == 0) return;
    const SavedState saved;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has factors of its own so that the target's coverage adds up: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Window pixels from the display's top left to clip space, y down.
    const float l = ui.DisplayPos.x, r = ui.DisplayPos.x + ui.DisplaySize.x;
    const float t = ui.DisplayPos.y, b = ui.DisplayPos.y + ui.DisplaySize.y;
    // Stored by columns. For a display at (0, 0) of 800 x 600, x = 800 becomes 800 * 2 / 800 - 1 =
    // 1, y = 0 becomes 1, the top edge, and y = 600 becomes -1.
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUseProgram(program_->id());
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // Recorded in the vertex array just bound, so it has to follow glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    bindVertexLayout();
    // ImDrawIdx can be configured as 16 or 32 bits wide, and the type given to GL must match.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < ui.CmdListsCount; ++n) {
        const ImDrawList& list = *ui.CmdLists[n];
        // New storage for the same buffer object: the attribute pointers name the object and not
        // its memory, so the layout set before the loop holds for every list.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // A callback runs in its place among the commands, with the program, buffers and
            // blending set above still bound.
            if (cmd.UserCallback) {
                // Every draw sets the state it needs: a reset asks for nothing more.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Clip rectangles are in display coordinates: taking off the display's origin and
            // multiplying by the scale gives framebuffer pixels, still counted from the top left.
            const float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            // An empty clip shows nothing, and a negative width or height would be a GL error in
            // glScissor.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts scissor rows from the bottom. In a framebuffer 200 high, a clip from y0 =
            // 20 to y1 = 60 starts at 200 - 60 = 140 and is 40 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // GL wants a byte offset into the index buffer where ImGui counts indices: index 6 of
            // 16-bit ones is byte 12.
            const void* first = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx));
#if defined(__EMSCRIPTEN__)
            // OpenGL ES 3.0, on which WebGL 2 rests, has no base-vertex draw, so here indices
            // count from the start of the list's vertices and VtxOffset has to be 0.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, first);
#else
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, first,
                                     static_cast<GLint>(cmd.VtxOffset));
#endif
        }
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &array);
}

// Wraps the lists in a temporary ImDrawData and hands it to the other draw(). The lists are
// borrowed, not cloned, so they must stay unchanged until this returns.
void UiRenderer::draw(ImDrawList* const* lists, int count, ImVec2 position, ImVec2 size, ImVec2 scale) const {
    ImDrawData ui;
    ui.Valid = true;
    // ImGui's own type, which only reads them here.
    ui.CmdLists = const_cast<ImDrawList**>(lists);
    ui.CmdListsCount = count;
    for (int n = 0; n < count; ++n) {
        ui.TotalVtxCount += lists[n]->VtxBuffer.Size;
        ui.TotalIdxCount += lists[n]->IdxBuffer.Size;
    }
    ui.DisplayPos = position;
    ui.DisplaySize = size;
    ui.FramebufferScale = scale;
    draw(ui);
}

// The address of the parameter serves as an array of one list. Size and scale of 1 give a 1 x 1
// viewport, just enough to get past the empty-display check in draw().
void UiRenderer::warm(ImDrawList* list) const { draw(&list, 1, ImVec2(0, 0), ImVec2(1, 1), ImVec2(1, 1)); }

// Builds the list outside any ImGui window; the shared data supplies the atlas position of the
// white pixel that AddRectFilled samples.
ImDrawList* UiRenderer::onePixelList() {
    ImDrawList list(ImGui::GetDrawListSharedData());
    // Gives the list its first draw command, which the clip rectangle and texture pushed next are
    // written into.
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(1, 1));
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.AddRectFilled(ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE);
    // The clone is a heap copy of the buffers, so it outlives the local list.
    return list.CloneOutput();
}

} // namespace engine::desktop
