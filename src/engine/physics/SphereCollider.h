#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the object's largest scale axis scales its radius.
class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;

  static void DescribeFields(ComponentFields<SphereCollider>& fields);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
