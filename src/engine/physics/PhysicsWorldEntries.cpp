/*
 * Groups colliders into entries, one per body with its object's colliders and one per collider
 * without a body, and turns each entry into a Bullet object. Registering, leaving and setting
 * changes regroup the components and then call Rebuild, which takes the old object out of the
 * world and runs BuildShape, CreateBulletObject, PlaceFromObject and AddToWorld. Their order
 * matters, since each step reads what the one before left in the entry. Bullet keeps raw pointers
 * to the object and its shape, so the entry owns both and must leave the world before either is
 * freed.
 */
#include <algorithm>
#include <memory>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

// The world's entries: components registering and leaving, and each entry's Bullet
// shape and object built from its components.

namespace engine {

// ---- registration ----

PhysicsEntry& PhysicsWorld::NewEntry(SceneObject& object) {
  // Held by unique_ptr so that the entry's address survives growth and reordering of entries_:
  // components and Bullet's user pointer refer to it directly.
  auto entry = std::make_unique<PhysicsEntry>();
  entry->id = nextEntryId_++;
  entry->object = &object;
  entry->slot = entries_.size();
  entries_.push_back(std::move(entry));
  return *entries_.back();
}

void PhysicsWorld::DeleteEntry(PhysicsEntry& entry) {
  RemoveFromWorld(entry);
  const std::size_t slot = entry.slot;
  // Swaps with the last entry and pops, so deletion moves only one element. With five entries,
  // deleting slot 1 moves the entry in slot 4 to slot 1 and updates its slot. The reference passed
  // in is dead afterwards.
  if (slot + 1 != entries_.size()) {
    std::swap(entries_[slot], entries_.back());
    entries_[slot]->slot = slot;
  }
  entries_.pop_back();
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.world_) return;
  collider.world_ = this;
  colliders_.push_back(&collider);
  RigidBody* body = collider.Object().GetComponent<RigidBody>();
  // Works in either order of registration: a body already here takes the collider into its entry,
  // otherwise the collider gets a static entry, which AddBody merges if the body arrives later.
  if (body != nullptr && body->world_.Get() == this && body->entry_ != nullptr) {
    collider.entry_ = body->entry_;
    body->entry_->colliders.push_back(&collider);
  } else {
    PhysicsEntry& entry = NewEntry(collider.Object());
    entry.colliders.push_back(&collider);
    collider.entry_ = &entry;
  }
  Rebuild(*collider.entry_);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  std::erase(colliders_, &collider);
  PhysicsEntry* entry = collider.entry_;
  collider.entry_ = nullptr;
  collider.world_ = nullptr;
  if (entry == nullptr) return;
  std::erase(entry->colliders, &collider);
  // A static entry exists for this one collider and goes with it. A body's entry stays and is
  // rebuilt from the remaining colliders, possibly none.
  if (entry->IsStatic()) {
    DeleteEntry(*entry);
  } else {
    Rebuild(*entry);
  }
}

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.world_) return;
  body.world_ = this;
  bodies_.push_back(&body);
  PhysicsEntry& entry = NewEntry(body.Object());
  entry.body = &body;
  body.entry_ = &entry;
  // The object's static colliders become part of the body.
  for (const auto& component : body.Object().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider == nullptr || collider->world_.Get() != this || collider->entry_ == nullptr) continue;
    if (!collider->entry_->IsStatic()) continue;
    // The collider's own static object must go before the body adopts it, or its shape would be in
    // the world twice. Deleting may reorder entries_, but entry still refers to the same heap
    // object.
    DeleteEntry(*collider->entry_);
    collider->entry_ = &entry;
    entry.colliders.push_back(collider);
  }
  Rebuild(entry);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  std::erase(bodies_, &body);
  PhysicsEntry* entry = body.entry_;
  body.entry_ = nullptr;
  body.world_ = nullptr;
  if (entry == nullptr) return;
  // Its colliders stay, as static colliders.
  const std::vector<Collider*> members = entry->colliders;
  // Frees the entry together with its collider list, which is why members is a copy and not a
  // reference.
  DeleteEntry(*entry);
  for (Collider* collider : members) {
    PhysicsEntry& own = NewEntry(collider->Object());
    own.colliders.push_back(collider);
    collider->entry_ = &own;
    Rebuild(own);
  }
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider.entry_ != nullptr) Rebuild(*collider.entry_);
}

void PhysicsWorld::BodyChanged(RigidBody& body, bool keepVelocity) {
  if (body.entry_ != nullptr) Rebuild(*body.entry_, keepVelocity);
}

// ---- building Bullet objects ----

void PhysicsWorld::Rebuild(PhysicsEntry& entry, bool keepVelocity) {
  RigidBody* body = entry.body;
  // A joint on this body may now come into force (or must be made again on the new body).
  if (body != nullptr && !joints_.empty()) jointsDirty_ = true;
  // Bullet's object is about to be destroyed, so its current velocities are saved in the body,
  // from where CreateBulletObject restores them. A caller that has just set the stored velocities
  // passes false, or they would be overwritten here.
  if (body != nullptr && entry.inWorld && keepVelocity) {
    body->velocity_ = FromBullet(entry.Rigid()->getLinearVelocity());
    body->angularVelocity_ = FromBullet(entry.Rigid()->getAngularVelocity());
  }
  // Out of the world first, then the object is freed, and only then does BuildShape free the shape
  // the object pointed to.
  RemoveFromWorld(entry);
  entry.bt.reset();
  // Recorded once per build: BuildShape picks its colliders by this flag, so it must be set first.
  for (Collider* collider : entry.colliders) collider->builtLive_ = collider->IsLive();
  const bool live = body != nullptr ? body->IsLive() : (!entry.colliders.empty() && entry.colliders[0]->builtLive_);
  BuildShape(entry);
  // An entry that is not live keeps its shape data but has no Bullet object until a later Rebuild
  // finds it live.
  if (!live) return;
  CreateBulletObject(entry);
  PlaceFromObject(entry);
  AddToWorld(entry);
}

void PhysicsWorld::BuildShape(PhysicsEntry& entry) {
  // The compound holds raw pointers to childShapes, so it is freed before them.
  entry.shape.reset();
  entry.childShapes.clear();
  entry.shapeColliders.clear();
  entry.single = nullptr;
  entry.offset = Vec3(0.0f);
  const Vec3 scale = entry.object->GetTransform().LossyScale();
  entry.builtScale = scale;

  for (Collider* collider : entry.colliders)
    if (collider->builtLive_) entry.shapeColliders.push_back(collider);
  entry.hasShape = !entry.shapeColliders.empty();
  // Without a live collider the layer still comes from the first one, or is the default when there
  // are none.
  entry.layer = entry.colliders.empty() ? PhysicsLayer::kDefault : entry.colliders.front()->Layer();
  entry.trigger = false;
  if (!entry.hasShape) {
    entry.shape = std::make_unique<btEmptyShape>();
    return;
  }
  entry.layer = entry.shapeColliders.front()->Layer();
  // A body is a trigger only when all its colliders are: Bullet decides pushing per object.
  entry.trigger = std::all_of(entry.shapeColliders.begin(), entry.shapeColliders.end(),
                              [](const Collider* c) { return c->IsTrigger(); });
  if (entry.shapeColliders.size() == 1) {
    entry.single = entry.shapeColliders.front();
    entry.shape = entry.single->CreateShape(scale);
    // A single shape is centred on the Bullet object itself, so the collider's centre becomes an
    // offset from the scene object: centre (0, 1, 0) at scale 2 gives (0, 2, 0).
    entry.offset = entry.single->Center() * scale;
    return;
  }
  auto compound = std::make_unique<btCompoundShape>();
  for (Collider* collider : entry.shapeColliders) {
    entry.childShapes.push_back(collider->CreateShape(scale));
    btTransform local = btTransform::getIdentity();
    // In a compound the centres go into the child transforms, so entry.offset stays zero and the
    // Bullet object sits at the scene object's position.
    local.setOrigin(ToBullet(collider->Center() * scale));
    compound->addChildShape(local, entry.childShapes.back().get());
  }
  entry.shape = std::move(compound);
}

void PhysicsWorld::CreateBulletObject(PhysicsEntry& entry) {
  const int triggerFlag = entry.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  RigidBody* body = entry.body;
  if (body == nullptr) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(entry.shape.get());
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | triggerFlag);
    // As Bullet does for static bodies: a static never keeps a pair awake by itself.
    object->setActivationState(ISLAND_SLEEPING);
    entry.bt = std::move(object);
  } else if (body->IsKinematic()) {
    // Mass 0 makes Bullet mark the body static, so that flag is cleared before the kinematic one
    // is set.
    auto rigid = std::make_unique<btRigidBody>(0.0f, nullptr, entry.shape.get(), btVector3(0, 0, 0));
    rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT | triggerFlag);
    // A kinematic body that fell asleep would stop affecting the bodies it moves against.
    rigid->setActivationState(DISABLE_DEACTIVATION);
    entry.bt = std::move(rigid);
  } else {
    btVector3 inertia(0, 0, 0);
    // btEmptyShape cannot compute an inertia. The zero vector left in that case gives a body that
    // moves but is not turned by torques.
    if (entry.hasShape) entry.shape->calculateLocalInertia(body->Mass(), inertia);
    auto rigid = std::make_unique<btRigidBody>(body->Mass(), nullptr, entry.shape.get(), inertia);
    rigid->setCollisionFlags(rigid->getCollisionFlags() | triggerFlag);
    rigid->setDamping(body->Drag(), body->AngularDrag());
    if (!body->UseGravity()) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setLinearVelocity(ToBullet(body->velocity_));
    rigid->setAngularVelocity(ToBullet(body->angularVelocity_));
    entry.bt = std::move(rigid);
  }
  entry.bt->setUserPointer(&entry);
}

void PhysicsWorld::PlaceFromObject(PhysicsEntry& entry) {
  const Transform& transform = entry.object->GetTransform();
  const Quat rotation = glm::normalize(transform.Rotation());
  // The offset turns with the object: (0, 2, 0) on an object rotated 90 degrees about z puts the
  // Bullet object at (-2, 0, 0) from it.
  btTransform placed(ToBullet(rotation), ToBullet(transform.Position() + rotation * entry.offset));
  entry.bt->setWorldTransform(placed);
  // Bullet derives a kinematic body's velocity from the difference between this pose and the world
  // pose; left at the origin, it would give a false jump on the first step.
  entry.bt->setInterpolationWorldTransform(placed);
  entry.seenPose = transform.LocalToWorld();
  entry.writtenTransform = placed;
  entry.kinematicFrom = placed;
  entry.kinematicTo = placed;
  entry.kinematicMoving = false;
}

void PhysicsWorld::AddToWorld(PhysicsEntry& entry) {
  if (entry.inWorld || !entry.bt) return;
  // Group and mask both accept everything, which replaces Bullet's default filter that keeps
  // static objects from pairing with each other.
  const int all = btBroadphaseProxy::AllFilter;
  if (entry.body != nullptr) {
    btRigidBody* rigid = entry.Rigid();
    world_->addRigidBody(rigid, all, all);
    if (!entry.body->UseGravity()) rigid->setGravity(btVector3(0, 0, 0));
  } else {
    world_->addCollisionObject(entry.bt.get(), all, all);
    // A sleeping body never looks for new pairs; one that a static now overlaps must.
    WakeOverlapping(*entry.bt);
  }
  entry.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsEntry& entry) {
  if (!entry.inWorld) return;
  if (entry.body != nullptr) DropJoints(entry);
  // Whatever rested on it must notice that it is gone.
  WakeTouching(*entry.bt);
  if (entry.body != nullptr) {
    world_->removeRigidBody(entry.Rigid());
  } else {
    world_->removeCollisionObject(entry.bt.get());
  }
  entry.inWorld = false;
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    // A manifold can exist while only the bounding boxes overlap; without contact points nothing
    // rested on the object. The walk must come before removal, which destroys the object's
    // manifolds.
    if (manifold->getNumContacts() == 0) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const btCollisionObject* other = a == &object ? b : (b == &object ? a : nullptr);
    if (other != nullptr && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::WakeOverlapping(const btCollisionObject& object) {
  struct Waker final : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // Statics are left alone because CreateBulletObject put them to sleep on purpose, and a
      // forced activate would undo that.
      if (other != self && !other->isStaticOrKinematicObject()) other->activate(true);
      return true;
    }
  } waker;
  waker.self = &object;
  btVector3 lo, hi;
  // Tests the world-space bounding box, so a body that is merely near may be woken too; it can
  // fall asleep again.
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  broadphase_->aabbTest(lo, hi, waker);
}

}  // namespace engine
