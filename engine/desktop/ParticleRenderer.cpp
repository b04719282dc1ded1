// Draws the live particles of the running particle systems as glowing or see-through billboards.
#include "engine/desktop/ParticleRenderer.h"

#include "engine/desktop/SceneShaders.h"

#include <algorithm>
#include <array>

namespace engine::desktop {

namespace {

// Per particle: centre (3), size (1), colour (4).
constexpr int floatsPerParticle = 8;

} // namespace

std::unique_ptr<ParticleRenderer> ParticleRenderer::create(const std::string& header, std::string& error) {
    // Built before the object exists, so the constructor can rely on a linked program and has no
    // failure path of its own.
    auto program = ShaderProgram::build(header, shaders::particleVertex, shaders::particleFragment, error);
    if (!program) return nullptr;
    return std::unique_ptr<ParticleRenderer>(new ParticleRenderer(std::move(program)));
}

// The uniform lookups read program_, not the moved-from parameter; this works because program_ is
// declared first in the class and so is initialized first.
ParticleRenderer::ParticleRenderer(std::unique_ptr<ShaderProgram> program)
    : program_(std::move(program)), viewProjection_(program_->uniform("uViewProjection")),
      right_(program_->uniform("uRight")), up_(program_->uniform("uUp")) {
    // Strip order: the first three corners make one triangle and the last three the other, sharing
    // the edge from (1,-1) to (-1,1).
    constexpr std::array<float, 8> corners{-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Each attribute pointer records the buffer bound at that moment, so this bind must come
    // before attributes 1 and 2 are set. They keep the buffer's name, so drawAll() can reallocate
    // its storage without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    constexpr GLsizei stride = floatsPerParticle * sizeof(float);
    glEnableVertexAttribArray(1);
    // One particle is 32 bytes: centre and size at bytes 0 to 15, colour at 16 to 31. Divisor 1
    // advances them once per particle, while the corners advance per vertex.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &corners_);
    glDeleteVertexArrays(1, &array_);
}

void ParticleRenderer::drawAll(const std::vector<render::ParticleView>& views) {
    packed_.clear();
    for (const render::ParticleView& v : views) {
        packed_.insert(packed_.end(), {v.position.x, v.position.y, v.position.z, v.size, v.color.r, v.color.g,
                                       v.color.b, v.color.a});
    }
    // The vertex array does not remember this binding, so it is made again for the uploads below.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto bytes = static_cast<GLsizeiptr>(packed_.size() * sizeof(float));
    // Growth at least doubles, so slowly rising counts seldom reallocate: from room for 10, 11
    // particles give max(11, 20) = 20, or 640 bytes.
    if (views.size() > capacity_) {
        capacity_ = std::max(views.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * floatsPerParticle * sizeof(float)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, packed_.data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(views.size()));
}

std::size_t ParticleRenderer::draw(const render::RenderScene& scene, const FrameView& view) {
    additive_.clear();
    blended_.clear();
    for (const render::ParticleSystemComponent* system : scene.particleSystems()) {
        if (system->particleCount() == 0) continue;
        auto& into = system->blend() == render::ParticleBlend::Additive ? additive_ : blended_;
        system->appendViews(into);
    }
    // Leaves before begin(), so a frame without particles changes no GL state.
    if (additive_.empty() && blended_.empty()) return 0;
    // See-through puffs cover one another: the far ones go down first.
    std::sort(blended_.begin(), blended_.end(), [&](const render::ParticleView& a, const render::ParticleView& b) {
        // Squared distances order the same as real ones and save the root: 3 units away (9) goes
        // before 2 (4). The list mixes all alpha-blended systems, so their puffs interleave
        // correctly.
        return (a.position - view.eye).sqrLength() > (b.position - view.eye).sqrLength();
    });
    begin(view);
    std::size_t calls = 0;
    if (!additive_.empty()) {
        // Adding light gives the same sum in any order, so this list needs no sorting.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        drawAll(additive_);
        ++calls;
    }
    if (!blended_.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawAll(blended_);
        ++calls;
    }
    end();
    return calls;
}

void ParticleRenderer::begin(const FrameView& view) {
    glUseProgram(program_->id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.m.data());
    glUniform3f(right_, view.right.x, view.right.y, view.right.z);
    glUniform3f(up_, view.up.x, view.up.y, view.up.z);
    glBindVertexArray(array_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
}

void ParticleRenderer::end() {
    // Fixed values are set, not the ones found before begin(). Depth writes must come back on, or
    // a later depth clear would do nothing too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void ParticleRenderer::warm() {
    // Each blending is code of its own.
    const std::vector<render::ParticleView> one(1);
    // Goes through the same begin() and drawAll() as a real frame, so the driver meets the same
    // state.
    begin(FrameView{});
    for (const GLenum destination : {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}) {
        glBlendFunc(GL_SRC_ALPHA, destination);
        drawAll(one);
    }
    end();
}

} // namespace engine::desktop
