#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// The world's record of one Bullet collision object: a rigid body with the colliders
// of its object, or one static collider. Internal to the physics bridge.
//
// Members are raw pointers: components leave the world in OnDestroy (or their
// destructor), which removes them from their entry first.
struct PhysicsEntry {
  std::uint64_t id = 0;  // never reused, so contact pairs outlive rebuilds safely
  std::size_t slot = 0;  // index in the world's entry list
  SceneObject* object = nullptr;
  RigidBody* body = nullptr;  // nullptr: a static collider
  std::vector<Collider*> colliders;

  std::unique_ptr<btCollisionObject> bt;  // a btRigidBody when body is set
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // of a compound shape
  std::vector<Collider*> shapeColliders;                       // the collider of each compound child
  Collider* single = nullptr;                                  // the one live collider, when there is one

  // Placement of the Bullet object relative to the scene object: the single
  // collider's centre (scaled), so a body's centre of mass is its collider's centre.
  Vec3 offset{0.0f};
  Vec3 builtScale{1.0f};
  // The object's local-to-world matrix as last read or written by the world.
  Mat4 seenPose{0.0f};
  btTransform writtenTransform = btTransform::getIdentity();
  btTransform kinematicFrom = btTransform::getIdentity();
  btTransform kinematicTo = btTransform::getIdentity();
  bool kinematicMoving = false;    // this step moves it from kinematicFrom to kinematicTo
  std::uint64_t writtenStamp = 0;  // the pose-writing pass that last wrote this body

  int layer = 0;
  bool trigger = false;
  bool inWorld = false;
  bool hasShape = false;  // at least one live collider

  bool IsStatic() const { return body == nullptr; }
  btRigidBody* Rigid() const { return static_cast<btRigidBody*>(bt.get()); }
};

// The entry behind a Bullet object (its user pointer), or nullptr.
inline PhysicsEntry* EntryOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

// The collider of an entry behind a contact point or ray hit on compound child `index`.
inline Collider* ColliderAt(const PhysicsEntry& entry, int index) {
  if (entry.single != nullptr) return entry.single;
  if (index >= 0 && index < static_cast<int>(entry.shapeColliders.size())) return entry.shapeColliders[index];
  return entry.shapeColliders.empty() ? nullptr : entry.shapeColliders.front();
}

}  // namespace engine
