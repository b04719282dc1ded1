// The immediate-mode UI layer on the window.
#include "engine/desktop/Overlay.h"

#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Gl.h"
#include "engine/desktop/UiRenderer.h"
#include "platform/Log.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <utility>

#include <filesystem>

namespace engine::desktop {

namespace {

// Debian's DejaVu fonts; a fixed path of ours, never one from data.
constexpr const char* widgetFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Baked large so that scaled-down text stays sharp; ImGui scales glyphs at draw time.
constexpr float widgetFontPixels = 48.0f;
// Basic Latin, Latin-1 and Latin Extended-A: the game's captions are Czech.
constexpr ImWchar widgetGlyphs[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0};

ImFont* loadWidgetFont(ImFontAtlas& atlas) {
    // The atlas is as tall as its glyphs need, not the next power of two: half of it was empty.
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas.AddFontDefault();
    std::error_code error;
    if (!std::filesystem::exists(widgetFontFile, error)) return atlas.Fonts[0];
    ImFont* font = atlas.AddFontFromFileTTF(widgetFontFile, widgetFontPixels, nullptr, widgetGlyphs);
    return font ? font : atlas.Fonts[0];
}

// The glyphs are coverage only: one byte a texel, read back as white with that coverage as
// alpha, draws the same as four for a quarter of the memory. WebGL 2 cannot swizzle a texture's
// channels, so the browser takes four.
GLuint uploadFontTexture(ImGuiIO& io) {
    unsigned char* texels = nullptr;
    int width = 0, height = 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#if defined(__EMSCRIPTEN__)
    io.Fonts->GetTexDataAsRGBA32(&texels, &width, &height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
#else
    io.Fonts->GetTexDataAsAlpha8(&texels, &width, &height);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
#endif
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    // The texture holds the glyphs now; the atlas keeps only where each one is. The font file
    // (700 kB) was read only to bake them, and the atlas is never baked again.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
    return texture;
}

} // namespace

BakedFonts BakedFonts::bake() {
    BakedFonts fonts;
    fonts.atlas_ = IM_NEW(ImFontAtlas)();
    fonts.widget_ = loadWidgetFont(*fonts.atlas_);
    fonts.atlas_->Build();
    return fonts;
}

BakedFonts::BakedFonts(BakedFonts&& other) noexcept
    : atlas_(std::exchange(other.atlas_, nullptr)), widget_(std::exchange(other.widget_, nullptr)) {}

BakedFonts& BakedFonts::operator=(BakedFonts&& other) noexcept {
    std::swap(atlas_, other.atlas_);
    std::swap(widget_, other.widget_);
    return *this;
}

BakedFonts::~BakedFonts() {
    if (atlas_) IM_DELETE(atlas_);
}

Overlay::Overlay(DesktopWindow& window, platform::Log& log, BakedFonts fonts) : fonts_(std::move(fonts)) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext(fonts_.atlas_);
    ImGuiIO& io = ImGui::GetIO();
    // The game keeps its own save; ImGui's window layout file would only litter the folder.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    widgetFont_ = fonts_.widget_;
    ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
    std::string error;
    ui_ = UiRenderer::create(window.shaderHeader(), error);
    if (!ui_) log.error("desktop: " + error + "; the UI is not drawn");
    io.BackendRendererName = "orvball";
#if !defined(__EMSCRIPTEN__)
    // Lists past 65536 vertices keep 16-bit indices: the draws start at each part's first vertex.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
#endif
    fontTexture_ = uploadFontTexture(io);
}

Overlay::~Overlay() {
    glDeleteTextures(1, &fontTexture_);
    ui_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Overlay::handle(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    return ImGui::GetIO().WantCaptureKeyboard;
}

void Overlay::beginFrame() {
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Overlay::drawCorner(float framesPerSecond, const std::string& sceneName) {
    // Top centre: the level caption and the gem count hold the top corners, the controls the bottom ones.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x * 0.5f, 8.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.45f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("frame", nullptr, flags)) {
        ImGui::Text("%s  %.0f fps", sceneName.c_str(), static_cast<double>(framesPerSecond));
    }
    ImGui::End();
}

void Overlay::drawCaption(const char* text) {
    // Under the LED row at the top centre, clear of the level caption and the gem count.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x * 0.5f, ImGui::GetIO().DisplaySize.y * 0.11f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.55f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("caption", nullptr, flags)) {
        ImGui::SetWindowFontScale(std::max(1.0f, ImGui::GetIO().DisplaySize.y / 480.0f));
        ImGui::TextUnformatted(text);
    }
    ImGui::End();
}

void Overlay::endFrame(bool onWindow) {
    ImGui::Render();
    if (onWindow && ui_) ui_->draw(*ImGui::GetDrawData());
}

} // namespace engine::desktop
