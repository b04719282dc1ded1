// The engine's mesh renderer.
#include "engine/render/MeshRendererComponent.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/RenderScene.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

// Turns the mesh name from scene data into a built-in shape or a catalogue mesh, and keeps the
// renderer in the render scene between onEnable() and onDisable(). awake() settles the mesh, and
// the bounds follow that choice and the object's scale. Visibility is tested on demand: the first
// isVisible() call while running starts a watch, and from then on the answer is the one last
// stored through setVisible().
void MeshRendererComponent::describe(platform::FieldList<MeshRendererComponent>& f) {
    f.field("mesh", &MeshRendererComponent::meshName_)
        .field("color", &MeshRendererComponent::color_)
        .field("texture", &MeshRendererComponent::texture_)
        .field("unlit", &MeshRendererComponent::unlit_)
        .field("tiling", &MeshRendererComponent::tiling_)
        .field("gloss", &MeshRendererComponent::gloss_)
        .field("glow", &MeshRendererComponent::glow_)
        .field("blobShadow", &MeshRendererComponent::blobShadow_);
}

void MeshRendererComponent::awake() {
    // Built-in names win: a catalogue mesh called "box" would not be reached from here.
    if (auto shape = meshShapeNamed(meshName_)) {
        setMesh(*shape);
        return;
    }
    const core::SceneSource& scenes = dynamic_cast<const core::Engine&>(world()).sceneSource();
    if (MeshLibrary::listed(scenes, meshName_)) {
        // Set even if get() returns null, so that hasMesh() turns false and the default box in
        // mesh_ is not taken for the mesh.
        catalogueNamed_ = true;
        catalogueMesh_ = renderSceneOf(*this).meshLibrary().get(meshName_, scenes, world().log());
        return;
    }
    world().log().error("MeshRenderer on \"" + object().name() + "\": unknown mesh \"" + meshName_ +
                        "\" (expected one of: box, sphere, cylinder, plane, ramp, or a mesh of the resource "
                        "catalogue); drawing a box");
    setMesh(platform::MeshShape::Box);
}

void MeshRendererComponent::onEnable() {
    RenderScene& scene = renderSceneOf(*this);
    scene.add(*this);
    runningSince_ = scene.visibilityUpdates();
}

void MeshRendererComponent::onDisable() {
    renderSceneOf(*this).remove(*this);
    // Both are cleared so that a renderer enabled again starts out unseen and has to be asked, and
    // watched, afresh.
    visible_ = false;
    watched_ = false;
}

bool MeshRendererComponent::isVisible() const {
    if (watched_ || !running()) return visible_;
    // The first question: answered from the last update, as if the renderer had been tested
    // there, unless it began to run after it.
    watched_ = true;
    RenderScene& scene = renderSceneOf(*this);
    scene.watch(*this);
    // Started at count 7 and asked while the count is still 7, it answers false; from 8 on, sees()
    // decides.
    visible_ = scene.visibilityUpdates() > runningSince_ && scene.sees(*this);
    return visible_;
}

void MeshRendererComponent::setMesh(platform::MeshShape mesh) {
    mesh_ = mesh;
    meshName_ = meshShapeName(mesh);
    // Left set, these would keep boundsRadius() and hasMesh() on the former catalogue mesh.
    catalogueNamed_ = false;
    catalogueMesh_ = nullptr;
}

platform::Vec3 MeshRendererComponent::boundsCenter() const { return object().position(); }

float MeshRendererComponent::boundsRadius() const {
    const platform::Vec3 s = object().lossyScale();
    const float unscaled = catalogueNamed_ ? (catalogueMesh_ ? catalogueMesh_->radius : 0.0f) : boundingRadius(mesh_);
    // The largest scale, sign dropped, keeps the sphere around a stretched or mirrored mesh: a
    // scale of (1, -3, 2) multiplies the radius by 3.
    return unscaled * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

} // namespace engine::render
