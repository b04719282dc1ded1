// Which collision algorithm Bullet runs for each pair of shape kinds.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine::bullet {

/// Bullet's defaults, except that boxes, cylinders and capsules get several contact points from
/// their first touch (a body landing flat stays flat instead of tipping over one point), while a
/// sphere against another convex shape keeps the single exact point: the extra points Bullet
/// finds by turning the shape a little would start a resting ball rolling. A sphere against a
/// box, the pair a course is made of, finds that point directly (the closest point of the
/// box, rounded by its margin) rather than by the general iterative search, which cost a
/// fifth of a monster level's frame.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
public:
    CollisionConfiguration();
    ~CollisionConfiguration() override;

    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> singlePoint_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
};

} // namespace engine::bullet
