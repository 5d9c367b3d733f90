#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `Size` (object space, before the object's scale), centred on Center().
class BoxCollider final : public Collider {
 public:
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;

  static void DescribeFields(ComponentFields<BoxCollider>& fields);

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
