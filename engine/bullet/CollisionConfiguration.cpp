// Which collision algorithm Bullet runs for each pair of shape kinds.
#include "engine/bullet/CollisionConfiguration.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace engine::bullet {

namespace {

bool sphereAgainstOtherConvex(int proxyType0, int proxyType1) {
    const auto otherConvex = [](int type) {
        return btBroadphaseProxy::isConvex(type) && type != SPHERE_SHAPE_PROXYTYPE && type != TRIANGLE_SHAPE_PROXYTYPE;
    };
    return (proxyType0 == SPHERE_SHAPE_PROXYTYPE && otherConvex(proxyType1)) ||
           (proxyType1 == SPHERE_SHAPE_PROXYTYPE && otherConvex(proxyType0));
}

// Bullet sizes its pools for thousands of touching pairs and writes every entry up front, 3.6 MB
// resident; a level has tens of pairs at once. Past the pool Bullet takes the heap, so a crowded
// scene still runs.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

CollisionConfiguration::CollisionConfiguration()
    : btDefaultCollisionConfiguration(poolSizes()),
      singlePoint_(std::make_unique<btConvexConvexAlgorithm::CreateFunc>(m_pdSolver)),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()) {
    boxSphere_->m_swapped = true;
    setConvexConvexMultipointIterations();
    setPlaneConvexMultipointIterations();
}

CollisionConfiguration::~CollisionConfiguration() = default;

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                                        int proxyType1) {
    if (proxyType0 == SPHERE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE) return sphereBox_.get();
    if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == SPHERE_SHAPE_PROXYTYPE) return boxSphere_.get();
    if (sphereAgainstOtherConvex(proxyType0, proxyType1)) return singlePoint_.get();
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

} // namespace engine::bullet
