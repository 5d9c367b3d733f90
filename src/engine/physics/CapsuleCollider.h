#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one axis of the object (0 = x, 1 = y, 2 = z); Height includes both
// caps, so a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  // An axis other than 0, 1 or 2 is refused.
  void SetDirection(int axis);

  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;

  static void DescribeFields(ComponentFields<CapsuleCollider>& fields);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
