#include "engine/core/Math.h"

namespace engine {

Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat Euler(Vec3 degrees) {
  const Quat qx = AngleAxis(degrees.x, {1, 0, 0});
  const Quat qy = AngleAxis(degrees.y, {0, 1, 0});
  const Quat qz = AngleAxis(degrees.z, {0, 0, 1});
  return qy * qx * qz;
}

}  // namespace engine
