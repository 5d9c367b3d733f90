#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsLayer.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

template <class T>
class ComponentFields;
class PhysicsWorld;
class RigidBody;
struct PhysicsEntry;

// A collision volume on a scene object. On an object with a RigidBody it is part of
// that body; otherwise it is a static collider, which follows its transform if code
// moves it but is never moved by physics.
//
// It joins the running PhysicsWorld when it wakes and leaves it when destroyed; while
// disabled, or while its object is inactive or being destroyed, it is out of the world
// (no contacts, no ray hits). A trigger reports contacts but never pushes anything.
class Collider : public Component {
 public:
  ~Collider() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  int Layer() const { return layer_; }
  // A layer outside 0..31 is refused (the collider keeps its layer).
  void SetLayer(int layer);
  // Centre of the volume in the object's own space.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);

  // Enabled, object active in the hierarchy and not being destroyed.
  bool IsLive() const;
  // The rigid body this collider moves with, or nullptr for a static collider.
  RigidBody* AttachedRigidBody() const;

  void Awake() override;
  void OnDestroy() override;

  // The volume in world units for an object of world scale `scale` (centre excluded).
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const = 0;

 protected:
  // The fields every collider reads from content; each shape adds its own.
  template <class T>
  static void DescribeColliderFields(ComponentFields<T>& fields) {
    fields.Field("enabled", &Collider::SetEnabled);
    fields.Field("isTrigger", &Collider::SetTrigger);
    fields.Field("layer", &Collider::SetLayer);
    fields.Field("center", &Collider::SetCenter);
  }
  // Subclasses call this when their size changes, so the world rebuilds the shape.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool enabled_ = true;
  bool trigger_ = false;
  int layer_ = PhysicsLayer::kDefault;
  Vec3 center_{0.0f};
  // Set while registered with a live world.
  Ref<PhysicsWorld> world_;
  PhysicsEntry* entry_ = nullptr;
  bool builtLive_ = false;
};

}  // namespace engine
