// Where the scene is drawn before the UI: the window itself, a multisampled buffer, or a texture
// that the edge smoothing reads.
#pragma once

#include "engine/desktop/Gl.h"
#include "engine/desktop/ShaderProgram.h"

#include <memory>
#include <optional>

namespace engine::desktop {

/// A full-screen program that puts a scene's texture on the window: its uScene reads texture
/// unit 0 (set when it is made), and uTexel, one texel's size, is looked up once.
struct ScreenPass {
    explicit ScreenPass(std::unique_ptr<ShaderProgram> built);
    std::unique_ptr<ShaderProgram> program;
    GLint texel = -1;
};

/// Anti-aliasing without re-creating the window: the scene is drawn into an off-screen colour
/// and depth buffer of the window's size, multisampled or not, then put into the window's own
/// framebuffer (resolved, or smoothed by a full-screen pass), over which the UI is drawn. With
/// neither the scene goes straight to the window, when the window has a depth buffer. Make, use
/// and destroy it with its GL context current (the window's, whose depth buffer it looks for).
class SceneTarget {
public:
    SceneTarget();
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Binds where the next scene for a window of `width` x `height` pixels is drawn: with
    /// `samples` samples per pixel (more than the driver offers: its most), else into a texture
    /// when `smooth`, else the window; at `scale` (0..1] of the window's pixels across, made up
    /// when put into the window. Buffers are re-made only when the size or the kind change; sets
    /// the viewport.
    void bind(int width, int height, int samples, bool smooth, float scale);
    /// Whether bind() with these would re-make the buffers, and so free the textures drawn into
    /// before (which another context may still be reading: see handOver()).
    bool remakes(int width, int height, int samples, bool smooth, float scale) const;
    /// Puts the scene into the window's framebuffer and binds that: a multisampled scene is
    /// resolved, one drawn into a texture (smoothed or smaller) is drawn through `pass` (a
    /// full-screen pass; without one it is copied by a blit).
    void finish(const ScreenPass* pass);
    /// A scene left in a texture for another context to put on the window.
    struct Picture {
        GLuint texture = 0;
        int width = 0;  ///< of the texture
        int height = 0;
        int windowWidth = 0;
        int windowHeight = 0;
    };
    /// Draws every scene into a texture, even one of the window's size that would go straight to
    /// it, and keeps two textures, drawn into in turn, so that one can be shown while the next
    /// scene is drawn. Not with multisampling.
    void keepInTextures(bool on) { inTextures_ = on; }
    /// After a scene drawn into a texture (see keepInTextures()): that texture, and the next
    /// scene goes into the other one; binds the window's framebuffer. Nothing when the scene was
    /// not drawn into a texture.
    std::optional<Picture> handOver();
    /// Draws `picture` over the window's framebuffer, left bound, through `pass`, with
    /// `emptyArray` a vertex array of the context current.
    static void drawOnWindow(const ScreenPass& pass, const Picture& picture, GLuint emptyArray);
    /// Draws, through `pass`, a stand-in for a `sceneWidth` x `sceneHeight` scene's texture into
    /// one pixel of the window: the first such draw on a context (see DrawWarmUp, FramePresenter).
    static void warmOnWindow(const ScreenPass& pass, int sceneWidth, int sceneHeight, GLuint emptyArray);
    /// Samples per pixel of the last bind (0: none).
    int samples() const { return samples_; }

    struct Shape {
        int samples, width, height;
    };
    /// The samples and size bind() draws with for a window of `width` x `height`.
    Shape shapeFor(int width, int height, int samples, float scale) const;

private:
    void release();
    void make(int samples, bool smooth);

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;       ///< renderbuffer when multisampled, texture when smoothed
    GLuint spare_ = 0;       ///< the other texture when kept in textures
    GLuint depth_ = 0;
    GLuint emptyArray_ = 0;  ///< the full-screen pass has no vertex data, but GL wants an array bound
    int width_ = 0;   ///< of the buffers
    int height_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int samples_ = 0;
    bool smooth_ = false;
    int askedSamples_ = -1;
    bool askedSmooth_ = false;
    bool scaled_ = false;
    bool inTextures_ = false;
    bool madeInTextures_ = false;
    int maxSamples_ = 0;
    bool windowDepth_ = true;  ///< the window's framebuffer has a depth buffer
};

} // namespace engine::desktop
