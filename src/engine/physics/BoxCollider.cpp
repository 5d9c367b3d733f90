#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/content/ComponentFields.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::DescribeFields(ComponentFields<BoxCollider>& fields) {
  DescribeColliderFields(fields);
  fields.Field("size", &BoxCollider::SetSize);
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale) const {
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(kMinShapeExtent));
  auto box = std::make_unique<btBoxShape>(ToBullet(half));
  // Bullet rounds a box's corners by its margin, inside the box; thin boxes need a
  // thinner margin or they lose their flat faces.
  const float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(box->getMargin(), smallest * 0.25f));
  return box;
}

}  // namespace engine
