/*
 * Holds a joint's settings and passes changes to the physics world. Awake() registers the joint
 * with the current world, each accepted setter call stores its value and ends in Changed(), and
 * OnDestroy() or the destructor removes it.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/content/ComponentFields.h"
#include "engine/content/NamedValue.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Lets content give the kind as a string. A new kind needs an entry in kNames and a mention in
// kExpected.
template <>
struct ContentValue<Joint::Kind> {
  static constexpr std::string_view kExpected = "\"coneTwist\" or \"hinge\"";
  static constexpr std::string_view kPlural = "joint kinds";
  static bool Read(const Json& json, Joint::Kind& out) {
    constexpr std::pair<std::string_view, Joint::Kind> kNames[] = {{"coneTwist", Joint::Kind::coneTwist},
                                                                   {"hinge", Joint::Kind::hinge}};
    return ReadNamedValue(json, out, kNames);
  }
};

void Joint::DescribeFields(ComponentFields<Joint>& fields) {
  // Bound to the handle itself, not to SetConnectedBody(); the other fields go through their
  // setters and so get the same checks as calls from code.
  fields.Field("connectedBody", &Joint::connected_).Required();
  fields.Field("kind", &Joint::SetKind);
  fields.Field("anchor", &Joint::SetAnchor);
  fields.Field("axis", &Joint::SetAxis);
  fields.Field("swing1", &Joint::SetSwing1);
  fields.Field("swing2", &Joint::SetSwing2);
  fields.Field("twist", &Joint::SetTwist);
  fields.Field("lowerLimit", &Joint::SetLowerLimit);
  fields.Field("upperLimit", &Joint::SetUpperLimit);
}

Joint::Joint() = default;

Joint::~Joint() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveJoint(*this);
}

void Joint::Awake() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddJoint(*this);
}

void Joint::OnDestroy() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveJoint(*this);
}

RigidBody* Joint::ConnectedBody() const { return connected_.Get(); }

void Joint::SetConnectedBody(RigidBody* body) {
  connected_ = body;
  // Cleared by the setters for body, anchor and axis; the kind and the limits leave it alone.
  framesKnown_ = false;
  Changed();
}

void Joint::SetKind(Kind kind) {
  kind_ = kind;
  Changed();
}

void Joint::SetAnchor(Vec3 anchor) {
  anchor_ = anchor;
  framesKnown_ = false;
  Changed();
}

void Joint::SetAxis(Vec3 axis) {
  const float length = glm::length(axis);
  // Written as a negated comparison so that a NaN length is refused too. A refused axis keeps the
  // old one; (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8).
  if (!(length > 1e-6f) || !std::isfinite(length)) return;
  axis_ = axis / length;
  framesKnown_ = false;
  Changed();
}

namespace {
// A NaN or infinite angle gives the fallback, for which the setters pass the current value.
float Limit(float degrees, float fallback) { return std::isfinite(degrees) ? degrees : fallback; }
}  // namespace

void Joint::SetSwing1(float degrees) {
  // The sign is dropped, so -30 is stored as 30.
  swing1_ = std::abs(Limit(degrees, swing1_));
  Changed();
}
void Joint::SetSwing2(float degrees) {
  swing2_ = std::abs(Limit(degrees, swing2_));
  Changed();
}
void Joint::SetTwist(float degrees) {
  twist_ = std::abs(Limit(degrees, twist_));
  Changed();
}
void Joint::SetLowerLimit(float degrees) {
  // Here the sign counts: -45 stays -45.
  lower_ = Limit(degrees, lower_);
  Changed();
}
void Joint::SetUpperLimit(float degrees) {
  upper_ = Limit(degrees, upper_);
  Changed();
}

void Joint::Changed() {
  // Does nothing while the joint is in no live world.
  if (PhysicsWorld* world = world_.Get()) world->JointChanged(*this);
}

}  // namespace engine
