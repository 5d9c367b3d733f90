#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Axis-aligned box given by centre and extents (half its size).
struct Aabb {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  Vec3 Size() const { return extents * 2.0f; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  static Aabb FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
};

inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation of `degrees` about `axis` (need not be normalised).
Quat AngleAxis(float degrees, Vec3 axis);
// The shortest rotation that turns direction from into direction to (identity for a
// zero vector; a half turn about some perpendicular for opposite directions).
Quat FromToRotation(Vec3 from, Vec3 to);
// Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat Euler(Vec3 degrees);

// The part of v in [0, 1), for offsets that scroll round; a value that is not finite
// starts over at 0.
inline float WrapUnit(float v) {
  if (!std::isfinite(v)) return 0.0f;
  const float wrapped = v - std::floor(v);
  return wrapped < 1.0f ? wrapped : 0.0f;
}

}  // namespace engine
