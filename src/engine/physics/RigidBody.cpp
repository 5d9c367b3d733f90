/*
 * Holds a body's settings and passes them to the physics world. Mass, drag, gravity and kinematic
 * changes are stored and then make the world rebuild the Bullet object through BodyChanged;
 * velocities and impulses go straight to the live object. While the body is in the world Bullet's
 * velocities are the current ones, and the stored copies serve when it is not. Before Awake
 * registers the body, setters only store their values, which the first build then reads.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentFields.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
btRigidBody* InWorld(const PhysicsEntry* entry) {
  return entry != nullptr && entry->inWorld && entry->body != nullptr ? entry->Rigid() : nullptr;
}
}  // namespace

void RigidBody::DescribeFields(ComponentFields<RigidBody>& fields) {
  // Loaded values go through the setters, so they meet the same refusals and clamping as values
  // set by code.
  fields.Field("mass", &RigidBody::SetMass);
  fields.Field("isKinematic", &RigidBody::SetKinematic);
  fields.Field("useGravity", &RigidBody::SetUseGravity);
  fields.Field("drag", &RigidBody::SetDrag);
  fields.Field("angularDrag", &RigidBody::SetAngularDrag);
}

RigidBody::~RigidBody() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveBody(*this);
}

void RigidBody::Awake() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void RigidBody::OnDestroy() {
  // RemoveBody clears world_, so whichever of this and the destructor runs second does nothing.
  if (PhysicsWorld* world = world_.Get()) world->RemoveBody(*this);
}

bool RigidBody::IsLive() const {
  const SceneObject& object = Object();
  return object.ActiveInHierarchy() && !object.IsBeingDestroyed();
}

void RigidBody::SetMass(float mass) {
  // The negated comparison also refuses NaN, which a plain mass <= 0 test would let through.
  if (!(mass > 0.0f) || !std::isfinite(mass) || mass == mass_) return;
  mass_ = mass;
  if (PhysicsWorld* world = world_.Get()) world->BodyChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  velocity_ = Vec3(0.0f);
  angularVelocity_ = Vec3(0.0f);
  // False keeps Rebuild from copying the old Bullet velocities over the zeros just stored.
  if (PhysicsWorld* world = world_.Get()) world->BodyChanged(*this, false);
}

void RigidBody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (PhysicsWorld* world = world_.Get()) world->BodyChanged(*this);
}

// Bullet's damping is a fraction lost per second, so it must stay within 0..1.
void RigidBody::SetDrag(float drag) {
  if (!std::isfinite(drag)) return;
  drag_ = std::clamp(drag, 0.0f, 1.0f);
  if (PhysicsWorld* world = world_.Get()) world->BodyChanged(*this);
}

void RigidBody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag)) return;
  angularDrag_ = std::clamp(drag, 0.0f, 1.0f);
  if (PhysicsWorld* world = world_.Get()) world->BodyChanged(*this);
}

Vec3 RigidBody::Velocity() const {
  if (btRigidBody* rigid = InWorld(entry_)) return FromBullet(rigid->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
  if (kinematic_) return;
  velocity_ = velocity;
  if (btRigidBody* rigid = InWorld(entry_)) {
    rigid->setLinearVelocity(ToBullet(velocity));
    // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
    rigid->activate(true);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  if (btRigidBody* rigid = InWorld(entry_)) return FromBullet(rigid->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
  if (kinematic_) return;
  angularVelocity_ = velocity;
  if (btRigidBody* rigid = InWorld(entry_)) {
    rigid->setAngularVelocity(ToBullet(velocity));
    rigid->activate(true);
  }
}

void RigidBody::AddImpulse(Vec3 impulse) {
  if (kinematic_) return;
  if (btRigidBody* rigid = InWorld(entry_)) {
    rigid->activate(true);
    rigid->applyCentralImpulse(ToBullet(impulse));
    return;
  }
  // Without a live object the impulse becomes a stored velocity change: 6 on a mass of 2 adds 3.
  // In the branch above velocity_ may lag behind, as Rebuild fetches Bullet's value when it needs
  // it.
  velocity_ += impulse / mass_;
}

bool RigidBody::IsSleeping() const {
  btRigidBody* rigid = InWorld(entry_);
  return rigid != nullptr && !kinematic_ && rigid->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  if (btRigidBody* rigid = InWorld(entry_)) rigid->activate(true);
}

}  // namespace engine
