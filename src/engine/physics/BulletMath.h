#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine {

// Conversions between our glm types and Bullet's (both single precision).
inline btVector3 ToBullet(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Sizes below this are taken as this: Bullet's shapes need some volume.
inline constexpr float kMinShapeExtent = 0.001f;

}  // namespace engine
