/*
 * Turns registered joints into Bullet hinge or cone-twist constraints, lazily. Adding, changing or
 * dropping a joint only sets jointsDirty_; BuildJoints then clears it and builds the joints that
 * have no constraint. BuildJoint gives up quietly while a body is missing or out of the world, and
 * Rebuild sets the flag again when a body's entry is remade. The joint owns its constraint and the
 * Bullet world holds a raw pointer to it, so removal from the world comes first.
 */
#include <algorithm>
#include <memory>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

// The world's joints: Bullet constraints between two entries' bodies, dropped when
// either body goes and made again at the next sync.

namespace engine {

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
  // DropJoint returns early when there is no constraint, so the flag is set here as well: the
  // change may be what lets the joint be built.
  jointsDirty_ = true;
}

void PhysicsWorld::DropJoint(Joint& joint) {
  if (!joint.constraint_) return;
  world_->removeConstraint(joint.constraint_.get());
  joint.constraint_.reset();
  jointsDirty_ = true;
}

void PhysicsWorld::DropJoints(const PhysicsEntry& entry) {
  // Either end may belong to the entry. DropJoint leaves joints_ itself unchanged, so calling it
  // inside this loop is fine.
  for (Joint* joint : joints_) {
    if (!joint->constraint_) continue;
    const RigidBody* own = joint->Object().GetComponent<RigidBody>();
    const RigidBody* other = joint->connected_.Get();
    if ((own != nullptr && own->entry_ == &entry) || (other != nullptr && other->entry_ == &entry)) DropJoint(*joint);
  }
}

void PhysicsWorld::BuildJoints() {
  // A joint that cannot be built yet does not set the flag again, so it is not retried until
  // something else does.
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
  // Both frames are taken from the poses at the first build and kept. A constraint made again
  // after the bodies have moved thus keeps the original rest pose instead of adopting the current
  // one.
  if (!joint.framesKnown_) {
    // Bullet twists a cone about the frame's x axis and turns a hinge about its z axis.
    const Vec3 kindAxis = joint.kind_ == Joint::Kind::hinge ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const Quat local = FromToRotation(kindAxis, joint.axis_);
    const Vec3 worldPoint = Vec3(ownTransform.LocalToWorld() * Vec4(joint.anchor_, 1.0f));
    const Quat worldRotation = ownTransform.Rotation() * local;
    joint.inOwn_ = {joint.anchor_, local};
    // The same world point and rotation expressed in the connected object's space, so the two
    // frames coincide at this moment and the joint starts unstrained.
    joint.inConnected_ = {Vec3(glm::inverse(otherTransform.LocalToWorld()) * Vec4(worldPoint, 1.0f)),
                          glm::inverse(otherTransform.Rotation()) * worldRotation};
    joint.framesKnown_ = true;
  }
  // Object frames to the Bullet bodies' frames (which sit at their collider's centre).
  auto bodyFrame = [](const PhysicsEntry& entry, const Transform& transform, const Joint::Frame& frame) {
    const Vec3 world = Vec3(transform.LocalToWorld() * Vec4(frame.position, 1.0f));
    // With the object at the origin and its collider centred at (0, 1, 0), an anchor at (0, 2, 0)
    // becomes (0, 1, 0) in the body's frame.
    return entry.bt->getWorldTransform().inverse() * BulletPose(world, transform.Rotation() * frame.rotation);
  };
  const btTransform frameA = bodyFrame(*a, ownTransform, joint.inOwn_);
  const btTransform frameB = bodyFrame(*b, otherTransform, joint.inConnected_);
  if (joint.kind_ == Joint::Kind::hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(*a->Rigid(), *b->Rigid(), frameA, frameB);
    // Sorted because Bullet treats a lower limit above the upper one as no limit: 30 and -10
    // become -10 to 30 degrees.
    hinge->setLimit(glm::radians(std::min(joint.lower_, joint.upper_)),
                    glm::radians(std::max(joint.lower_, joint.upper_)));
    joint.constraint_ = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(*a->Rigid(), *b->Rigid(), frameA, frameB);
    cone->setLimit(glm::radians(joint.swing1_), glm::radians(joint.swing2_), glm::radians(joint.twist_));
    joint.constraint_ = std::move(cone);
  }
  // True turns off collision between the two joined bodies, whose shapes often overlap at the
  // joint.
  world_->addConstraint(joint.constraint_.get(), true);
  // Sleeping bodies would not respond to the new constraint.
  a->Rigid()->activate(true);
  b->Rigid()->activate(true);
}

}  // namespace engine
