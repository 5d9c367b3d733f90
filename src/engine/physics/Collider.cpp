/*
 * Ties a collider to its physics world: Awake() registers it, the setters store a value and report
 * the change, and both OnDestroy() and the destructor take it out again.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Collider::~Collider() {
  // world_ is a Ref, so a world that was destroyed first reads as null and is not called.
  if (PhysicsWorld* world = world_.Get()) world->RemoveCollider(*this);
}

void Collider::Awake() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveCollider(*this);
}

bool Collider::IsLive() const {
  const SceneObject& object = Object();
  return enabled_ && object.ActiveInHierarchy() && !object.IsBeingDestroyed();
}

RigidBody* Collider::AttachedRigidBody() const { return Object().GetComponent<RigidBody>(); }

void Collider::ShapeChanged() {
  // Before registration there is no world to tell, so the setters just store their values.
  if (PhysicsWorld* world = world_.Get()) world->ColliderChanged(*this);
}

void Collider::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetLayer(int layer) {
  if (!PhysicsLayer::IsValid(layer) || layer == layer_) return;
  layer_ = layer;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

Transform* RaycastHit::GetTransform() const {
  // The collider may have died since the ray was cast; its handle then gives nullptr.
  Collider* hitCollider = collider.Get();
  return hitCollider != nullptr ? &hitCollider->GetTransform() : nullptr;
}

}  // namespace engine
