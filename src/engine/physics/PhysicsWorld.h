#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"
#include "engine/physics/PhysicsLayer.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btCollisionObject;

namespace engine {

class Collider;
class Engine;
class Joint;
class RigidBody;
class SceneObject;
struct PhysicsEntry;

struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float fixedStep = 1.0f / 60.0f;
  // Substeps per frame at most; time beyond them is dropped, so a stall never makes
  // the simulation run ever longer frames.
  int maxSubsteps = 8;
};

// The physics scene: a thin bridge to Bullet, stepped by the frame loop's physics phase
// with fixed substeps of its own. Installs itself as the engine's physics system for
// its lifetime (destroy it before the engine).
//
// A step: read what code changed in the scene (colliders enabled or disabled, objects
// activated, moved, rescaled), run the substeps (kinematic bodies move along the
// straight line to their transforms), write the dynamic bodies' poses to their
// objects, then tell the behaviours of both objects about every pair that began to
// touch in this step, once per pair, after the simulation is done (so handlers may
// destroy objects or disable colliders freely).
//
// Contacts are reported for every touching pair except two static colliders, on layers
// that collide, triggers included; only pairs with a dynamic body and no trigger push.
class PhysicsWorld final : public FrameSystem, public Tracked {
 public:
  explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's physics world, or nullptr.
  static PhysicsWorld* Current();

  void Step(float dt) override;

  // The first collider the ray meets (no distance limit), among the layers in
  // layerMask; triggers count unless hitTriggers is false. The scene's current
  // placements are read first, so objects moved since the last step are hit where
  // they are now.
  bool Raycast(const Ray& ray, RaycastHit& hit, std::uint32_t layerMask = PhysicsLayer::kDefaultRaycastLayers,
               bool hitTriggers = true);

  Vec3 Gravity() const { return settings_.gravity; }
  void SetGravity(Vec3 gravity);
  const PhysicsSettings& Settings() const { return settings_; }

  // The layer matrix: by default every layer touches every layer.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool LayersCollide(int a, int b) const;

  // Counts, for benchmarks and tests.
  int StaticCount() const;
  int BodyCount() const;
  int AwakeBodyCount() const;
  int ActiveJointCount() const;

 private:
  friend class Collider;
  friend class Joint;
  friend class RigidBody;
  class PairFilter;
  class RayFilter;

  struct Contact {
    Ref<Collider> a;
    Ref<Collider> b;
    Vec3 point;
    Vec3 normalOnB;  // points from b towards a
  };

  // Registration, from the components.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void ColliderChanged(Collider& collider);
  void BodyChanged(RigidBody& body, bool keepVelocity = true);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void JointChanged(Joint& joint);

  PhysicsEntry& NewEntry(SceneObject& object);
  void DeleteEntry(PhysicsEntry& entry);
  // Takes the entry out of Bullet and puts it back as its components now describe it.
  void Rebuild(PhysicsEntry& entry, bool keepVelocity = true);
  void BuildShape(PhysicsEntry& entry);
  void CreateBulletObject(PhysicsEntry& entry);
  void PlaceFromObject(PhysicsEntry& entry);
  void WakeTouching(const btCollisionObject& object);
  void WakeOverlapping(const btCollisionObject& object);
  void RemoveFromWorld(PhysicsEntry& entry);
  void AddToWorld(PhysicsEntry& entry);
  // Joints hold Bullet bodies: taken out before a body goes, put back at the next sync.
  void DropJoints(const PhysicsEntry& entry);
  void DropJoint(Joint& joint);
  void BuildJoints();
  void BuildJoint(Joint& joint);

  // Reads the scene's changes into Bullet: liveness, moved statics and kinematic
  // targets, dynamic bodies moved by code.
  void SyncFromScene(bool forStep);
  void MoveKinematic(float fraction);
  void RememberKinematicStart();
  void WriteDynamicPoses();
  void CollectNewContacts();
  void DeliverContacts();

  Engine& engine_;
  PhysicsSettings settings_;
  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> pairFilter_;

  std::vector<std::unique_ptr<PhysicsEntry>> entries_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::vector<Joint*> joints_;
  bool jointsDirty_ = false;
  // Scratch for WriteDynamicPoses: the bodies to write this step, parents first.
  std::vector<std::pair<int, RigidBody*>> writes_;
  std::uint64_t writeStamp_ = 0;
  std::uint64_t nextEntryId_ = 1;
  std::array<std::uint32_t, PhysicsLayer::kCount> layerMasks_;

  double accumulator_ = 0.0;
  struct PairHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
      return std::hash<std::uint64_t>()(p.first * 0x9e3779b97f4a7c15ull ^ p.second);
    }
  };
  std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, PairHash> touching_;
  std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, PairHash> touchingNext_;
  std::vector<Contact> pending_;
};

}  // namespace engine
