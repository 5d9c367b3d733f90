/*
 * Builds rotations from angles in degrees or from a pair of directions.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat FromToRotation(Vec3 from, Vec3 to) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  // The negated comparisons also catch NaN lengths, which give identity.
  if (!(fromLength > 1e-6f) || !(toLength > 1e-6f)) return QuatIdentity();
  const Vec3 a = from / fromLength;
  const Vec3 b = to / toLength;
  const float cosine = glm::dot(a, b);
  if (cosine > 1.0f - 1e-7f) return QuatIdentity();
  // Opposite vectors have no usable cross product, so a helper axis not parallel to a is chosen: a
  // = (1,0,0) takes Y and turns about (0,0,1).
  if (cosine < -1.0f + 1e-7f) {
    const Vec3 axis = std::abs(a.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(glm::cross(a, axis)));
  }
  return glm::angleAxis(std::acos(std::clamp(cosine, -1.0f, 1.0f)), glm::normalize(glm::cross(a, b)));
}

Quat Euler(Vec3 degrees) {
  const Quat qx = AngleAxis(degrees.x, {1, 0, 0});
  const Quat qy = AngleAxis(degrees.y, {0, 1, 0});
  const Quat qz = AngleAxis(degrees.z, {0, 0, 1});
  // The rightmost factor acts first: Z, then X, then Y.
  return qy * qx * qz;
}

}  // namespace engine
