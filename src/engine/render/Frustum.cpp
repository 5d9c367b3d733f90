/*
 * Takes the six planes and the world box of a view volume from one matrix, then tests boxes
 * against the planes. The constructor computes both once and the tests only read them. Classify
 * reports which planes a box crosses, and IntersectsPlanes takes that mask, so boxes nested inside
 * it skip the planes already settled.
 */
#include "engine/render/Frustum.h"

#include <bit>
#include <cmath>
#include <limits>

namespace engine {

Frustum::Frustum(const Mat4& m) {
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is in the volume while x, y and z lie between -w and w in clip space. Each pair of
  // planes is one such range: row3 + row0 stands for x + w >= 0.
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& plane : planes_) {
    const float length = glm::length(Vec3(plane));
    if (length > 0.0f) plane /= length;
  }
  const Mat4 worldFromClip = glm::inverse(m);
  Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  bool finite = true;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec4 clip((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f, 1.0f);
    const Vec4 world = worldFromClip * clip;
    const Vec3 point = Vec3(world) / world.w;
    // A corner at infinity has w near zero. One such corner makes the whole box unbounded rather
    // than too small.
    finite = finite && std::abs(world.w) > 1.0e-20f && std::isfinite(point.x) && std::isfinite(point.y) &&
             std::isfinite(point.z);
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  constexpr float kUnbounded = 1.0e30f;
  bounds_ = finite ? Aabb::FromMinMax(low, high) : Aabb{Vec3(0.0f), Vec3(kUnbounded)};
}

bool Frustum::Intersects(const Aabb& box) const {
  for (const Vec4& plane : planes_) {
    const Vec3 normal(plane);
    const float reach = glm::dot(glm::abs(normal), box.extents);
    if (glm::dot(normal, box.center) + plane.w + reach < 0.0f) return false;
  }
  return true;
}

Frustum::Overlap Frustum::Classify(const Aabb& box, unsigned& across) const {
  across = 0;
  for (unsigned i = 0; i < planes_.size(); ++i) {
    const Vec3 normal(planes_[i]);
    const float reach = glm::dot(glm::abs(normal), box.extents);
    const float distance = glm::dot(normal, box.center) + planes_[i].w;
    if (distance + reach < 0.0f) return Overlap::outside;
    if (distance - reach < 0.0f) across |= 1u << i;
  }
  return across == 0 ? Overlap::inside : Overlap::across;
}

bool Frustum::IntersectsPlanes(const Aabb& box, unsigned planes) const {
  // Each round clears the lowest set bit: 0b10100 tests plane 2, then plane 4.
  for (; planes != 0; planes &= planes - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(planes));
    if (i >= planes_.size()) break;
    const Vec3 normal(planes_[i]);
    const float reach = glm::dot(glm::abs(normal), box.extents);
    if (glm::dot(normal, box.center) + planes_[i].w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
