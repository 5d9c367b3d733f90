/*
 * Builds a Bullet sphere from a radius and the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/content/ComponentFields.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void SphereCollider::DescribeFields(ComponentFields<SphereCollider>& fields) {
  DescribeColliderFields(fields);
  fields.Field("radius", &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  // Signs are dropped, so mirrored objects work: radius 0.5 at scale (1, -3, 2) gives 1.5. The
  // lower bound below keeps a zero radius or scale from making a degenerate shape.
  const float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
  return std::make_unique<btSphereShape>(std::max(r, kMinShapeExtent));
}

}  // namespace engine
