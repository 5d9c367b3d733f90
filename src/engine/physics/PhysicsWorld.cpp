#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// A pair starts touching when its closest points are this near (Bullet keeps contact
// points a little before and after the surfaces meet); it stops when Bullet drops
// the last point, so a body resting on another never reports again.
constexpr float kTouchDistance = 0.001f;

PhysicsEntry* EntryOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

bool ScaleChanged(Vec3 now, Vec3 built) {
  const Vec3 tolerance = glm::max(glm::abs(built), Vec3(1.0f)) * 1e-5f;
  return glm::any(glm::greaterThan(glm::abs(now - built), tolerance));
}

btTransform Lerp(const btTransform& from, const btTransform& to, float fraction) {
  btTransform result;
  result.setOrigin(from.getOrigin().lerp(to.getOrigin(), fraction));
  result.setRotation(from.getRotation().slerp(to.getRotation(), fraction));
  return result;
}

// The collider of an entry behind a contact point or ray hit on compound child `index`.
Collider* ColliderAt(const PhysicsEntry& entry, int index) {
  if (entry.single != nullptr) return entry.single;
  if (index >= 0 && index < static_cast<int>(entry.shapeColliders.size())) return entry.shapeColliders[index];
  return entry.shapeColliders.empty() ? nullptr : entry.shapeColliders.front();
}

}  // namespace

// Which pairs Bullet looks at: not two statics, not an entry without live colliders,
// and only layers that collide.
class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const PhysicsEntry* a = EntryOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsEntry* b = EntryOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr || a == b) return false;
    if (a->IsStatic() && b->IsStatic()) return false;
    if (!a->hasShape || !b->hasShape) return false;
    return world_.LayersCollide(a->layer, b->layer);
  }

 private:
  const PhysicsWorld& world_;
};

class PhysicsWorld::RayFilter final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayFilter(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers)
      : ClosestRayResultCallback(from, to), layerMask_(layerMask), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsEntry* entry = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (entry == nullptr || !entry->hasShape || !entry->inWorld) return false;
    if ((layerMask_ & PhysicsLayer::Bit(entry->layer)) == 0) return false;
    return hitTriggers_ || !entry->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet reports only hits closer than the best so far, so the last one wins.
    childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int childIndex = -1;

 private:
  std::uint32_t layerMask_;
  bool hitTriggers_;
};

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings) : engine_(engine), settings_(settings) {
  if (!(settings_.fixedStep > 0.0f)) settings_.fixedStep = 1.0f / 60.0f;
  settings_.maxSubsteps = std::max(settings_.maxSubsteps, 1);
  layerMasks_.fill(PhysicsLayer::kAllLayers);

  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  world_->setGravity(ToBullet(settings_.gravity));
  // Static colliders are few and only move when code moves them; their bounds are
  // updated then, not every step.
  world_->setForceUpdateAllAabbs(false);
  pairFilter_ = std::make_unique<PairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  engine_.SetPhysics(this);
}

PhysicsWorld::~PhysicsWorld() {
  if (engine_.Physics() == this) engine_.SetPhysics(nullptr);
  for (Joint* joint : joints_) {
    DropJoint(*joint);
    joint->world_ = nullptr;
  }
  for (Collider* collider : colliders_) {
    collider->entry_ = nullptr;
    collider->world_ = nullptr;
  }
  for (RigidBody* body : bodies_) {
    body->entry_ = nullptr;
    body->world_ = nullptr;
  }
  for (auto& entry : entries_) RemoveFromWorld(*entry);
  entries_.clear();
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  configuration_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? dynamic_cast<PhysicsWorld*>(engine->Physics()) : nullptr;
}

// ---- registration ----

PhysicsEntry& PhysicsWorld::NewEntry(SceneObject& object) {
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
  if (body != nullptr && entry.inWorld && keepVelocity) {
    body->velocity_ = FromBullet(entry.Rigid()->getLinearVelocity());
    body->angularVelocity_ = FromBullet(entry.Rigid()->getAngularVelocity());
  }
  RemoveFromWorld(entry);
  entry.bt.reset();
  for (Collider* collider : entry.colliders) collider->builtLive_ = collider->IsLive();
  const bool live = body != nullptr ? body->IsLive() : (!entry.colliders.empty() && entry.colliders[0]->builtLive_);
  BuildShape(entry);
  if (!live) return;
  CreateBulletObject(entry);
  PlaceFromObject(entry);
  AddToWorld(entry);
}

void PhysicsWorld::BuildShape(PhysicsEntry& entry) {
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
    entry.offset = entry.single->Center() * scale;
    return;
  }
  auto compound = std::make_unique<btCompoundShape>();
  for (Collider* collider : entry.shapeColliders) {
    entry.childShapes.push_back(collider->CreateShape(scale));
    btTransform local = btTransform::getIdentity();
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
    auto rigid = std::make_unique<btRigidBody>(0.0f, nullptr, entry.shape.get(), btVector3(0, 0, 0));
    rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT | triggerFlag);
    rigid->setActivationState(DISABLE_DEACTIVATION);
    entry.bt = std::move(rigid);
  } else {
    btVector3 inertia(0, 0, 0);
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
  btTransform placed(ToBullet(rotation), ToBullet(transform.Position() + rotation * entry.offset));
  entry.bt->setWorldTransform(placed);
  entry.bt->setInterpolationWorldTransform(placed);
  entry.seenPose = transform.LocalToWorld();
  entry.writtenTransform = placed;
  entry.kinematicFrom = placed;
  entry.kinematicTo = placed;
  entry.kinematicMoving = false;
}

void PhysicsWorld::AddToWorld(PhysicsEntry& entry) {
  if (entry.inWorld || !entry.bt) return;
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
      if (other != self && !other->isStaticOrKinematicObject()) other->activate(true);
      return true;
    }
  } waker;
  waker.self = &object;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  broadphase_->aabbTest(lo, hi, waker);
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
  const double fixed = settings_.fixedStep;
  if (std::isfinite(dt) && dt > 0.0f) accumulator_ += dt;
  // A hair of tolerance, so 1/60 s frames make exactly one 1/60 s substep each.
  int substeps = static_cast<int>(std::floor((accumulator_ + 1e-7) / fixed));
  if (substeps > settings_.maxSubsteps) {
    substeps = settings_.maxSubsteps;
    accumulator_ = 0.0;
  } else {
    accumulator_ = std::max(0.0, accumulator_ - substeps * fixed);
  }

  SyncFromScene(true);
  if (substeps > 0) {
    RememberKinematicStart();
    for (int i = 0; i < substeps; ++i) {
      MoveKinematic(static_cast<float>(i + 1) / static_cast<float>(substeps));
      world_->stepSimulation(settings_.fixedStep, 0, settings_.fixedStep);
      CollectNewContacts();
    }
    WriteDynamicPoses();
  }
  DeliverContacts();
}

void PhysicsWorld::SyncFromScene(bool forStep) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    PhysicsEntry& entry = *entries_[i];
    bool membersChanged = false;
    bool anyLive = false;
    for (const Collider* collider : entry.colliders) {
      const bool colliderLive = collider->IsLive();
      membersChanged |= colliderLive != collider->builtLive_;
      anyLive |= colliderLive;
    }
    const bool live = entry.body != nullptr ? entry.body->IsLive() : anyLive;
    if (membersChanged || live != entry.inWorld) {
      Rebuild(entry);
      continue;
    }
    if (!entry.inWorld) continue;

    const Transform& transform = entry.object->GetTransform();
    const Mat4& pose = transform.LocalToWorld();
    if (pose == entry.seenPose) continue;
    if (ScaleChanged(transform.LossyScale(), entry.builtScale)) {
      Rebuild(entry);
      continue;
    }
    entry.seenPose = pose;
    const Quat rotation = glm::normalize(transform.Rotation());
    const btTransform placed(ToBullet(rotation), ToBullet(transform.Position() + rotation * entry.offset));
    btCollisionObject& object = *entry.bt;
    if (entry.body != nullptr && entry.body->IsKinematic()) {
      entry.kinematicTo = placed;
      if (forStep) continue;
      object.setWorldTransform(placed);
    } else if (entry.body != nullptr) {
      // Code moved a dynamic body: it jumps there and carries on from there.
      object.setWorldTransform(placed);
      object.setInterpolationWorldTransform(placed);
      object.activate(true);
      entry.writtenTransform = placed;
    } else {
      WakeTouching(object);
      object.setWorldTransform(placed);
      WakeOverlapping(object);
    }
    world_->updateSingleAabb(&object);
  }
  if (jointsDirty_) BuildJoints();
}

// The per-body passes walk the bodies only: the static colliders may be many.
void PhysicsWorld::RememberKinematicStart() {
  for (RigidBody* body : bodies_) {
    if (body->entry_ == nullptr) continue;
    PhysicsEntry& entry = *body->entry_;
    entry.kinematicMoving = false;
    if (!entry.inWorld || entry.body == nullptr || !entry.body->IsKinematic()) continue;
    entry.kinematicFrom = entry.Rigid()->getInterpolationWorldTransform();
    entry.kinematicMoving =
        !(entry.kinematicFrom == entry.kinematicTo) || !(entry.bt->getWorldTransform() == entry.kinematicTo);
  }
}

void PhysicsWorld::MoveKinematic(float fraction) {
  for (RigidBody* body : bodies_) {
    if (body->entry_ == nullptr || !body->entry_->kinematicMoving) continue;
    PhysicsEntry& entry = *body->entry_;
    entry.bt->setWorldTransform(Lerp(entry.kinematicFrom, entry.kinematicTo, fraction));
  }
}

// Bullet's poses are world poses. A body below another dynamic body (a forearm under
// the upper arm of a rag doll) is written after it, and again whenever one above it
// was written, so a parent's move never drags it along.
void PhysicsWorld::WriteDynamicPoses() {
  ++writeStamp_;
  writes_.clear();
  bool movedParent = false;
  for (RigidBody* body : bodies_) {
    if (body->entry_ == nullptr || !body->entry_->inWorld || body->IsKinematic()) continue;
    PhysicsEntry& entry = *body->entry_;
    if (entry.bt->getWorldTransform() == entry.writtenTransform) continue;
    entry.writtenStamp = writeStamp_;
    movedParent |= entry.object->GetTransform().ChildCount() > 0;
  }
  for (RigidBody* body : bodies_) {
    if (body->entry_ == nullptr || !body->entry_->inWorld || body->IsKinematic()) continue;
    PhysicsEntry& entry = *body->entry_;
    bool write = entry.writtenStamp == writeStamp_;
    int depth = 0;
    for (const Transform* up = entry.object->GetTransform().Parent(); up != nullptr; up = up->Parent()) {
      ++depth;
      if (write || !movedParent) continue;
      const RigidBody* above = up->Object().GetComponent<RigidBody>();
      write = above != nullptr && above->entry_ != nullptr && above->entry_->writtenStamp == writeStamp_;
    }
    if (write) writes_.emplace_back(depth, body);
  }
  std::stable_sort(writes_.begin(), writes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, body] : writes_) {
    PhysicsEntry& entry = *body->entry_;
    const btTransform& now = entry.bt->getWorldTransform();
    entry.writtenTransform = now;
    const Quat rotation = FromBullet(now.getRotation());
    Transform& transform = entry.object->GetTransform();
    transform.SetPosition(FromBullet(now.getOrigin()) - rotation * entry.offset);
    transform.SetRotation(rotation);
    entry.seenPose = transform.LocalToWorld();
  }
}

// ---- joints ----

void PhysicsWorld::AddJoint(Joint& joint) {
  if (joint.world_) return;
  joint.world_ = this;
  joints_.push_back(&joint);
  jointsDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
  DropJoint(joint);
  std::erase(joints_, &joint);
  joint.world_ = nullptr;
}

void PhysicsWorld::JointChanged(Joint& joint) {
  DropJoint(joint);
  jointsDirty_ = true;
}

void PhysicsWorld::DropJoint(Joint& joint) {
  if (!joint.constraint_) return;
  world_->removeConstraint(joint.constraint_.get());
  joint.constraint_.reset();
  jointsDirty_ = true;
}

void PhysicsWorld::DropJoints(const PhysicsEntry& entry) {
  for (Joint* joint : joints_) {
    if (!joint->constraint_) continue;
    const RigidBody* own = joint->Object().GetComponent<RigidBody>();
    const RigidBody* other = joint->connected_.Get();
    if ((own != nullptr && own->entry_ == &entry) || (other != nullptr && other->entry_ == &entry)) DropJoint(*joint);
  }
}

void PhysicsWorld::BuildJoints() {
  jointsDirty_ = false;
  for (Joint* joint : joints_)
    if (!joint->constraint_) BuildJoint(*joint);
}

namespace {

btTransform BulletPose(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBullet(glm::normalize(rotation)), ToBullet(position));
}

}  // namespace

void PhysicsWorld::BuildJoint(Joint& joint) {
  RigidBody* own = joint.Object().GetComponent<RigidBody>();
  RigidBody* other = joint.connected_.Get();
  if (own == nullptr || other == nullptr || own == other) return;
  PhysicsEntry* a = own->entry_;
  PhysicsEntry* b = other->entry_;
  if (a == nullptr || b == nullptr || !a->inWorld || !b->inWorld) return;
  // Two kinematic parts move as code says: a joint between them would do nothing.
  if (own->IsKinematic() && other->IsKinematic()) return;

  const Transform& ownTransform = joint.Object().GetTransform();
  const Transform& otherTransform = other->Object().GetTransform();
  if (!joint.framesKnown_) {
    // Bullet twists a cone about the frame's x axis and turns a hinge about its z axis.
    const Vec3 kindAxis = joint.kind_ == Joint::Kind::hinge ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const Quat local = FromToRotation(kindAxis, joint.axis_);
    const Vec3 worldPoint = Vec3(ownTransform.LocalToWorld() * Vec4(joint.anchor_, 1.0f));
    const Quat worldRotation = ownTransform.Rotation() * local;
    joint.inOwn_ = {joint.anchor_, local};
    joint.inConnected_ = {Vec3(glm::inverse(otherTransform.LocalToWorld()) * Vec4(worldPoint, 1.0f)),
                          glm::inverse(otherTransform.Rotation()) * worldRotation};
    joint.framesKnown_ = true;
  }
  // Object frames to the Bullet bodies' frames (which sit at their collider's centre).
  auto bodyFrame = [](const PhysicsEntry& entry, const Transform& transform, const Joint::Frame& frame) {
    const Vec3 world = Vec3(transform.LocalToWorld() * Vec4(frame.position, 1.0f));
    return entry.bt->getWorldTransform().inverse() * BulletPose(world, transform.Rotation() * frame.rotation);
  };
  const btTransform frameA = bodyFrame(*a, ownTransform, joint.inOwn_);
  const btTransform frameB = bodyFrame(*b, otherTransform, joint.inConnected_);
  if (joint.kind_ == Joint::Kind::hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(*a->Rigid(), *b->Rigid(), frameA, frameB);
    hinge->setLimit(glm::radians(std::min(joint.lower_, joint.upper_)),
                    glm::radians(std::max(joint.lower_, joint.upper_)));
    joint.constraint_ = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(*a->Rigid(), *b->Rigid(), frameA, frameB);
    cone->setLimit(glm::radians(joint.swing1_), glm::radians(joint.swing2_), glm::radians(joint.twist_));
    joint.constraint_ = std::move(cone);
  }
  world_->addConstraint(joint.constraint_.get(), true);
  a->Rigid()->activate(true);
  b->Rigid()->activate(true);
}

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
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(behaviour);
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

// ---- queries and settings ----

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, std::uint32_t layerMask, bool hitTriggers) {
  hit = RaycastHit{};
  const float length = glm::length(ray.direction);
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  const Vec3 direction = ray.direction / length;
  SyncFromScene(false);

  // "No distance limit": the ray ends beyond everything in the world.
  btVector3 boundsMin, boundsMax;
  broadphase_->getBroadphaseAabb(boundsMin, boundsMax);
  const Vec3 lo = FromBullet(boundsMin), hi = FromBullet(boundsMax);
  float reach = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    reach = std::max(reach, glm::length(c - ray.origin));
  }
  reach += 1.0f;
  const btVector3 from = ToBullet(ray.origin);
  const btVector3 to = ToBullet(ray.origin + direction * reach);
  RayFilter filter(from, to, layerMask, hitTriggers);
  world_->rayTest(from, to, filter);
  if (!filter.hasHit()) return false;
  const PhysicsEntry* entry = EntryOf(filter.m_collisionObject);
  if (entry == nullptr) return false;
  hit.collider = ColliderAt(*entry, filter.childIndex);
  hit.point = FromBullet(filter.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(filter.m_hitNormalWorld));
  hit.distance = glm::dot(hit.point - ray.origin, direction);
  return hit.collider.IsAlive();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  settings_.gravity = gravity;
  world_->setGravity(ToBullet(gravity));
  // Bullet only updates awake bodies; sleeping ones must feel it too.
  for (RigidBody* body : bodies_) {
    PhysicsEntry* entry = body->entry_;
    if (entry == nullptr || !entry->inWorld || body->IsKinematic() || !body->UseGravity()) continue;
    entry->Rigid()->setGravity(ToBullet(gravity));
    entry->Rigid()->activate(true);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!PhysicsLayer::IsValid(a) || !PhysicsLayer::IsValid(b)) {
    Log::Error("physics: layer out of range in IgnoreLayerCollision");
    return;
  }
  if (ignore) {
    layerMasks_[a] &= ~PhysicsLayer::Bit(b);
    layerMasks_[b] &= ~PhysicsLayer::Bit(a);
  } else {
    layerMasks_[a] |= PhysicsLayer::Bit(b);
    layerMasks_[b] |= PhysicsLayer::Bit(a);
  }
  // Bullet keeps the pairs it has; putting everything back in re-reads the matrix.
  for (const auto& entry : entries_)
    if (entry->inWorld) Rebuild(*entry);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return PhysicsLayer::IsValid(a) && PhysicsLayer::IsValid(b) && (layerMasks_[a] & PhysicsLayer::Bit(b)) != 0;
}

int PhysicsWorld::StaticCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->inWorld && e->IsStatic(); }));
}

int PhysicsWorld::BodyCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->inWorld && !e->IsStatic(); }));
}

int PhysicsWorld::ActiveJointCount() const {
  return static_cast<int>(std::count_if(joints_.begin(), joints_.end(), [](const Joint* j) { return j->IsActive(); }));
}

int PhysicsWorld::AwakeBodyCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return e->inWorld && !e->IsStatic() && !e->body->IsKinematic() && e->bt->isActive();
  }));
}

}  // namespace engine
