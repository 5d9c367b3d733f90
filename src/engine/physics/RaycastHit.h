#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Transform;

// The first collider a ray met.
struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;

  // The transform of the collider's object, or nullptr when nothing was hit.
  Transform* GetTransform() const;
};

}  // namespace engine
