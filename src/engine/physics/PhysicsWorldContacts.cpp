#include <algorithm>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

// The world's contacts: the pairs that began to touch in each substep, gathered, and
// told to both objects' behaviours once the step is done.

namespace engine {

namespace {

// A pair starts touching when its closest points are this near (Bullet keeps contact
// points a little before and after the surfaces meet); it stops when Bullet drops
// the last point, so a body resting on another never reports again.
constexpr float kTouchDistance = 0.001f;

}  // namespace

void PhysicsWorld::CollectNewContacts() {
  touchingNext_.clear();
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const PhysicsEntry* a = EntryOf(manifold->getBody0());
    const PhysicsEntry* b = EntryOf(manifold->getBody1());
    if (a == nullptr || b == nullptr) continue;
    const auto key = std::minmax(a->id, b->id);
    // Objects of several colliders meet in a manifold for each pair of their shapes:
    // the pair of objects is one contact.
    if (touchingNext_.count(key) != 0) continue;
    if (touching_.count(key) != 0) {
      touchingNext_.insert(key);
      continue;
    }
    int deepest = -1;
    for (int p = 0; p < points; ++p) {
      const float distance = manifold->getContactPoint(p).getDistance();
      if (distance <= kTouchDistance && (deepest < 0 || distance < manifold->getContactPoint(deepest).getDistance()))
        deepest = p;
    }
    if (deepest < 0) continue;
    touchingNext_.insert(key);
    const btManifoldPoint& point = manifold->getContactPoint(deepest);
    pending_.push_back({Ref<Collider>(ColliderAt(*a, point.m_index0)), Ref<Collider>(ColliderAt(*b, point.m_index1)),
                        FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                        FromBullet(point.m_normalWorldOnB)});
  }
  touching_.swap(touchingNext_);
}

namespace {

// Tells the behaviours of self's object that it touched other. Objects destroyed
// earlier in the delivery are still whole until the frame ends, and still hear the
// contacts of this step; a collider disabled meanwhile does not.
void DeliverTo(const Ref<Collider>& self, const Ref<Collider>& other, Vec3 point, Vec3 normal) {
  Collider* mine = self.Get();
  Collider* theirs = other.Get();
  if (mine == nullptr || theirs == nullptr) return;
  SceneObject& object = mine->Object();
  if (!mine->Enabled() || !object.ActiveInHierarchy()) return;
  const Collision collision{Ref<SceneObject>(&theirs->Object()), other, point, normal};
  std::vector<Ref<Behaviour>> listeners;
  for (const auto& component : object.Components())
    if (auto* behaviour = component->AsBehaviour()) listeners.emplace_back(behaviour);
  for (const Ref<Behaviour>& listener : listeners) {
    Behaviour* behaviour = listener.Get();
    if (behaviour != nullptr && behaviour->Enabled() && behaviour->Object().ActiveInHierarchy())
      behaviour->OnCollisionEnter(collision);
  }
}

}  // namespace

void PhysicsWorld::DeliverContacts() {
  if (pending_.empty()) return;
  std::vector<Contact> batch;
  batch.swap(pending_);
  for (const Contact& contact : batch) {
    DeliverTo(contact.a, contact.b, contact.point, contact.normalOnB);
    DeliverTo(contact.b, contact.a, contact.point, -contact.normalOnB);
  }
}

}  // namespace engine
