#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;
class PhysicsWorld;
struct PhysicsEntry;

// Makes its object a physics body made of the colliders on the same object. A dynamic
// body is moved by the simulation, which writes the object's world position and
// rotation; code that moves the object teleports the body. A kinematic body follows
// its transform and pushes dynamic bodies without being pushed.
//
// Settled dynamic bodies fall asleep and cost nothing until something touches them,
// an impulse hits them or code moves them.
class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  float Mass() const { return mass_; }
  // A mass that is not positive and finite is refused.
  void SetMass(float mass);
  bool IsKinematic() const { return kinematic_; }
  // Switching either way starts the body at rest.
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // How fast motion dies away by itself, per second (0 keeps it; 1 halves it in
  // about a second): a rag doll's limbs need some to settle.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 velocity);
  // An instantaneous change of momentum at the centre of mass; ignored by kinematic
  // bodies. Wakes the body.
  void AddImpulse(Vec3 impulse);

  bool IsSleeping() const;
  void WakeUp();

  // Object active in the hierarchy and not being destroyed.
  bool IsLive() const;

  void Awake() override;
  void OnDestroy() override;

  static void DescribeFields(ComponentFields<RigidBody>& fields);

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // Kept here while the body is out of the world; Bullet's values while it is in.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Ref<PhysicsWorld> world_;
  PhysicsEntry* entry_ = nullptr;
};

}  // namespace engine
