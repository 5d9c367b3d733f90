#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class btTypedConstraint;

namespace engine {

template <class T>
class ComponentFields;
class PhysicsWorld;
class RigidBody;

// Holds the rigid body on its object to another one (the part it hangs from: a
// forearm to its upper arm), at an anchor point in the object's own space.
//
// A cone-twist joint (a shoulder, a hip, the neck) lets the object swing within a cone
// about its axis and twist about it; a hinge (an elbow, a knee) turns about the axis
// only, between two angles. The joint's rest pose is the pose the two parts have when
// it first comes into force: when one of them is physics-driven (two kinematic parts
// need no joint). Parts held by a joint do not collide with each other.
class Joint final : public Component {
 public:
  enum class Kind { coneTwist, hinge };

  Joint();
  ~Joint() override;

  RigidBody* ConnectedBody() const;
  void SetConnectedBody(RigidBody* body);
  Kind GetKind() const { return kind_; }
  void SetKind(Kind kind);
  Vec3 Anchor() const { return anchor_; }
  void SetAnchor(Vec3 anchor);
  // The twist axis of a cone-twist joint, the turning axis of a hinge; object space.
  Vec3 Axis() const { return axis_; }
  // A zero or non-finite axis is refused.
  void SetAxis(Vec3 axis);
  // Cone-twist limits in degrees: the two swing half-angles and the twist half-angle.
  void SetSwing1(float degrees);
  void SetSwing2(float degrees);
  void SetTwist(float degrees);
  // Hinge limits in degrees from the rest pose, lower <= upper.
  void SetLowerLimit(float degrees);
  void SetUpperLimit(float degrees);
  float Swing1() const { return swing1_; }
  float Swing2() const { return swing2_; }
  float Twist() const { return twist_; }
  float LowerLimit() const { return lower_; }
  float UpperLimit() const { return upper_; }

  // In force in the simulation now.
  bool IsActive() const { return constraint_ != nullptr; }

  void Awake() override;
  void OnDestroy() override;

  static void DescribeFields(ComponentFields<Joint>& fields);

 private:
  friend class PhysicsWorld;
  struct Frame {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
  };
  void Changed();

  Ref<RigidBody> connected_;
  Kind kind_ = Kind::coneTwist;
  Vec3 anchor_{0.0f};
  Vec3 axis_{0.0f, 1.0f, 0.0f};
  float swing1_ = 45.0f;
  float swing2_ = 45.0f;
  float twist_ = 20.0f;
  float lower_ = -90.0f;
  float upper_ = 0.0f;

  // The joint frame in each object's own space, fixed when the joint first comes into force.
  bool framesKnown_ = false;
  Frame inOwn_;
  Frame inConnected_;
  Ref<PhysicsWorld> world_;
  std::unique_ptr<btTypedConstraint> constraint_;
};

}  // namespace engine
