#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

// The world's lifetime, the step, and the queries and settings. The entries, the
// joints and the contacts are in PhysicsWorldEntries.cpp, PhysicsWorldJoints.cpp and
// PhysicsWorldContacts.cpp.

namespace engine {

namespace {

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

// A body the solver moves (not static, not kinematic).
bool Pushed(const PhysicsEntry& entry) { return entry.body != nullptr && !entry.body->IsKinematic(); }

bool HearsContacts(const PhysicsEntry& entry) { return entry.object != nullptr && entry.object->HearsContacts(); }

}  // namespace

// Which pairs Bullet looks at: not an entry without live colliders, only layers that
// collide, and of two bodies nothing pushes (static or kinematic: the character's
// parts against the road) only those whose contacts a behaviour hears. The others
// can neither move each other nor tell anyone, and their narrowphase was most of an
// idle step. A pair is asked about when it starts to overlap; a body that turns
// dynamic (the rag doll) is made again and asked about anew.
class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const PhysicsEntry* a = EntryOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsEntry* b = EntryOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr || a == b) return false;
    if (a->IsStatic() && b->IsStatic()) return false;
    if (!a->hasShape || !b->hasShape) return false;
    if (!world_.LayersCollide(a->layer, b->layer)) return false;
    return Pushed(*a) || Pushed(*b) || HearsContacts(*a) || HearsContacts(*b);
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

  // Bullet's default pools hold 4,096 contact manifolds and as many collision
  // algorithms, 4.4 MB allocated and zeroed at start (14 ms of the page's start); the
  // game has a few manifolds at once (a rag doll on the road a few dozen). Past the
  // pools, Bullet takes them from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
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
