// Which collision algorithm Bullet runs for each pair of shape kinds.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine::bullet {

/// Bullet's defaults, except that boxes, cylinders and capsules get several contact points from
/// their first touch (a body landing flat stays flat instead of tipping over one point), while a
/// sphere against another convex shape keeps the single exact point: the extra points Bullet
/// finds by turning the shape a little would start a resting ball rolling.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
public:
    CollisionConfiguration();
    ~CollisionConfiguration() override;

    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> singlePoint_;
};

} // namespace engine::bullet
