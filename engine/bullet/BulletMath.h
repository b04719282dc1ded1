// Conversions between the platform's vectors and rotations and Bullet's.
#pragma once

#include "platform/Math.h"

#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cmath>

namespace engine::bullet {

inline btVector3 toBullet(platform::Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(platform::Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(platform::Vec3 position, platform::Quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline platform::Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline platform::Quat fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The scale's components without their signs: shapes have no mirror image.
inline platform::Vec3 absolute(platform::Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
/// The largest of the absolute scale components, which round shapes take for their radius.
inline float largest(platform::Vec3 v) {
    const platform::Vec3 a = absolute(v);
    return std::max({a.x, a.y, a.z});
}

} // namespace engine::bullet
