/*
 * Turns radius, height and axis into a Bullet capsule. The setters store their value and call
 * ShapeChanged(), and CreateShape() applies the object's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/content/ComponentFields.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void CapsuleCollider::DescribeFields(ComponentFields<CapsuleCollider>& fields) {
  DescribeColliderFields(fields);
  fields.Field("radius", &CapsuleCollider::SetRadius);
  fields.Field("height", &CapsuleCollider::SetHeight);
  fields.Field("direction", &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // An unchanged axis returns early too, which spares a needless rebuild.
  if (axis < 0 || axis > 2 || axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  const float along = s[direction_];
  // The caps must stay round, so the larger of the two crosswise scales sets the radius. With
  // radius 0.5, height 2, axis y and scale (1, 2, 3), across is 3, r is 1.5 and straight is 2 * 2
  // - 3 = 1.
  const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  const float r = std::max(std::abs(radius_) * across, kMinShapeExtent);
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(std::abs(height_) * along - 2.0f * r, 0.0f);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
      return std::make_unique<btCapsuleShape>(r, straight);
  }
}

}  // namespace engine
