#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class SceneObject;

// What a behaviour is told when its object's collider starts touching another one
// (Behaviour::OnCollisionEnter). Both handles stay valid for the whole frame: objects
// destroyed during the delivery are only deleted at the end of the frame.
struct Collision {
  Ref<SceneObject> other;         // the object touched
  Ref<Collider> collider;         // the collider touched, on `other`
  Vec3 point{0.0f};               // a contact point, world space
  Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, pointing from the other object towards this one
};

}  // namespace engine
