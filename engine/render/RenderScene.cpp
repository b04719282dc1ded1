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

template <class T> void erase(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

} // namespace

RenderScene& renderSceneOf(const platform::Component& component) {
    return dynamic_cast<RenderScene&>(component.world().render());
}

template <class T> void RenderScene::insertInRunOrder(std::vector<T*>& list, T& item) {
    if (item.runOrder() == 0) item.setRunOrder(nextRunOrder_++);
    const auto at = std::upper_bound(list.begin(), list.end(), item.runOrder(),
                                     [](std::uint64_t order, const T* other) { return order < other->runOrder(); });
    list.insert(at, &item);
}

void RenderScene::add(MeshRendererComponent& renderer) { renderers_.push_back(&renderer); }
void RenderScene::remove(MeshRendererComponent& renderer) { erase(renderers_, renderer); }
void RenderScene::add(LightComponent& light) { insertInRunOrder(lights_, light); }
void RenderScene::remove(LightComponent& light) { erase(lights_, light); }
void RenderScene::add(CameraComponent& camera) { insertInRunOrder(cameras_, camera); }
void RenderScene::remove(CameraComponent& camera) { erase(cameras_, camera); }
void RenderScene::add(ParticleSystemComponent& particles) { particles_.push_back(&particles); }
void RenderScene::remove(ParticleSystemComponent& particles) { erase(particles_, particles); }

namespace {

void collectRenderers(platform::Object& object, std::size_t batch, std::size_t& merged) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* renderer = dynamic_cast<MeshRendererComponent*>(object.component(i))) {
            renderer->setStaticBatch(batch);
            ++merged;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collectRenderers(*object.child(i), batch, merged);
}

} // namespace

void RenderScene::combineStatic(const std::vector<platform::Object*>& members, platform::Object& root) {
    std::erase_if(batches_, [](const StaticBatch& batch) { return !batch.root; });
    StaticBatch batch{&root, {}, 0};
    const std::size_t id = nextBatchId_;
    for (platform::Object* member : members) {
        collectRenderers(*member, id, batch.meshes);
        batch.members.emplace_back(member);
    }
    if (batch.meshes == 0) return;
    ++nextBatchId_;
    batches_.push_back(std::move(batch));
}

std::size_t RenderScene::drawCalls() const {
    std::size_t calls = 0;
    std::set<std::size_t> batchesDrawn;
    for (const auto* renderer : renderers_) {
        if (!renderer->isVisible()) continue;
        if (renderer->staticBatch() == 0) {
            ++calls;
        } else {
            batchesDrawn.insert(renderer->staticBatch());
        }
    }
    return calls + batchesDrawn.size();
}

void RenderScene::updateVisibility(float aspect) {
    const CameraComponent* camera = activeCamera();
    if (!camera) {
        for (auto* renderer : renderers_) renderer->setVisible(false);
        return;
    }
    const Frustum frustum(camera->viewProjection(aspect));
    for (auto* renderer : renderers_) {
        renderer->setVisible(frustum.intersectsSphere(renderer->boundsCenter(), renderer->boundsRadius()));
    }
}

} // namespace engine::render
