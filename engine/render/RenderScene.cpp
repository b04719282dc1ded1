// What there is to draw.
#include "engine/render/RenderScene.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/Frustum.h"
#include "engine/render/LightComponent.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/ParticleSystemComponent.h"
#include "platform/World.h"

#include <algorithm>
#include <set>

namespace engine::render {

namespace {

// Keeps unowned pointers to the running render components and works out from them what is in view.
// Lights and cameras are sorted by when they first ran, which settles the active camera.
// updateVisibility() replaces the stored frustum, and sees(), the batches' seen flags and
// drawCalls() go by it until the next update. A chosen texture set becomes a table of twins up
// front, so a lookup while drawing is one search.
template <class T> void erase(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

} // namespace

RenderScene& renderSceneOf(const platform::Component& component) {
    return dynamic_cast<RenderScene&>(component.world().render());
}

// A component gets its number when first added and keeps it, so one that stops and runs again
// returns to its old place: with 2 and 3 listed, adding 1 again puts it in front. A camera can so
// become the active one again.
template <class T> void RenderScene::insertInRunOrder(std::vector<T*>& list, T& item) {
    if (item.runOrder() == 0) item.setRunOrder(nextRunOrder_++);
    const auto at = std::upper_bound(list.begin(), list.end(), item.runOrder(),
                                     [](std::uint64_t order, const T* other) { return order < other->runOrder(); });
    list.insert(at, &item);
}

void RenderScene::add(MeshRendererComponent& renderer) { renderers_.push_back(&renderer); }
void RenderScene::remove(MeshRendererComponent& renderer) {
    erase(renderers_, renderer);
    // The watch ends with the run; otherwise updateVisibility() would go on using the pointer
    // after the component is gone.
    std::erase(watched_, &renderer);
}
void RenderScene::watch(const MeshRendererComponent& renderer) { watched_.push_back(&renderer); }
void RenderScene::add(LightComponent& light) { insertInRunOrder(lights_, light); }
void RenderScene::remove(LightComponent& light) { erase(lights_, light); }
void RenderScene::add(CameraComponent& camera) { insertInRunOrder(cameras_, camera); }
void RenderScene::remove(CameraComponent& camera) { erase(cameras_, camera); }
void RenderScene::add(ParticleSystemComponent& particles) { particles_.push_back(&particles); }
void RenderScene::remove(ParticleSystemComponent& particles) { erase(particles_, particles); }

namespace {

platform::Vec3 lowest(platform::Vec3 a, platform::Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
platform::Vec3 highest(platform::Vec3 a, platform::Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

void collectRenderers(platform::Object& object, StaticBatch& batch) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* renderer = dynamic_cast<MeshRendererComponent*>(object.component(i))) {
            renderer->setStaticBatch(batch.id);
            const platform::Vec3 c = renderer->boundsCenter();
            const float r = renderer->boundsRadius();
            const platform::Vec3 low{c.x - r, c.y - r, c.z - r}, high{c.x + r, c.y + r, c.z + r};
            // The first mesh sets the box outright, so the batch's initial corners do not stretch
            // it. A sphere at (1, 0, 0) of radius 2 gives a box from (-1, -2, -2) to (3, 2, 2).
            batch.low = batch.meshes == 0 ? low : lowest(batch.low, low);
            batch.high = batch.meshes == 0 ? high : highest(batch.high, high);
            ++batch.meshes;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collectRenderers(*object.child(i), batch);
}

} // namespace

void RenderScene::setTextureSet(std::string_view set) {
    textureSet_ = set;
    twins_.clear();
    const auto chosen = textureSets_.find(set);
    // An unknown name stays in textureSet_ but leaves twins_ empty, so textures are drawn as
    // themselves.
    if (chosen == textureSets_.end()) return;
    for (const auto& [texture, twin] : chosen->second) twins_.emplace(texture, platform::TextureRef{twin});
}

void RenderScene::setTextureSets(core::TextureSets sets) {
    textureSets_ = std::move(sets);
    // Choosing the current set again rebuilds twins_ from the new table. The name goes in as a
    // copy because setTextureSet() overwrites textureSet_ and still reads its argument afterwards.
    setTextureSet(std::string(textureSet_));
}

// The result refers to the argument or to an entry of twins_, so it lasts no longer than the
// argument or the next change of set.
const platform::TextureRef& RenderScene::drawnTexture(const platform::TextureRef& texture) const {
    if (twins_.empty()) return texture;
    const auto twin = twins_.find(texture.name);
    return twin == twins_.end() ? texture : twin->second;
}

void RenderScene::combineStatic(const std::vector<platform::Object*>& members, platform::Object& root) {
    std::erase_if(batches_, [](const StaticBatch& batch) { return !batch.root; });
    StaticBatch batch;
    batch.root = &root;
    batch.id = nextBatchId_;
    for (platform::Object* member : members) {
        collectRenderers(*member, batch);
        batch.members.emplace_back(member);
    }
    // With no mesh found, no renderer carries this id, so the number stays free for the next
    // batch. Ids begin at 1 because drawCalls() takes 0 as unbatched.
    if (batch.meshes == 0) return;
    ++nextBatchId_;
    batches_.push_back(std::move(batch));
}

// Merged renderers count through their batch: three running in one seen batch and two outside, one
// of them visible, make 2 calls.
std::size_t RenderScene::drawCalls() const {
    std::size_t calls = 0;
    std::set<std::size_t> batchesRunning;
    for (const auto* renderer : renderers_) {
        if (renderer->staticBatch() != 0) {
            batchesRunning.insert(renderer->staticBatch());
        } else if (renderer->isVisible()) {
            ++calls;
        }
    }
    for (const StaticBatch& batch : batches_) {
        if (batch.root && batch.seen && batchesRunning.count(batch.id) != 0) ++calls;
    }
    return calls;
}

bool RenderScene::sees(const MeshRendererComponent& renderer) const {
    return frustum_ && frustum_->intersectsSphere(renderer.boundsCenter(), renderer.boundsRadius());
}

void RenderScene::updateVisibility(float aspect) {
    ++visibilityUpdates_;
    const CameraComponent* camera = activeCamera();
    frustum_.reset();
    if (camera) frustum_.emplace(camera->viewProjection(aspect));
    for (auto* renderer : watched_) renderer->setVisible(sees(*renderer));
    for (StaticBatch& batch : batches_) batch.seen = frustum_ && frustum_->intersectsBox(batch.low, batch.high);
}

} // namespace engine::render
