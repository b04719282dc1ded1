// What there is to draw.
#include "engine/render/RenderScene.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/Frustum.h"
#include "engine/render/LightComponent.h"
#include "engine/render/MeshRendererComponent.h"
#include "platform/World.h"

#include <algorithm>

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
