// Joints and bodies below bodies: a rag doll's parts stay held together, and a part
// under another physics-driven part moves only as the simulation moves it.
#include "engine/physics/Joint.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::Vec3;
using testing_support::TestWorld;

// Makes one limb whose origin is its upper end: the capsule's centre lies half its height below,
// so the next limb hangs at -0.8. The position is local to the parent, or a world position when
// the parent is null.
engine::RigidBody& Part(TestWorld& world, const char* name, engine::SceneObject* parent, Vec3 at, bool kinematic) {
  engine::SceneObject& part = world.Create(name, parent);
  part.GetTransform().SetLocalPosition(at);
  auto& capsule = part.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.1f);
  capsule.SetHeight(0.8f);
  capsule.SetCenter({0, -0.4f, 0});
  auto& body = part.AddComponent<engine::RigidBody>();
  body.SetKinematic(kinematic);
  return body;
}

TEST(Joint, AHangingLimbSwingsButStaysOnItsAnchor) {
  for (const auto kind : {engine::Joint::Kind::coneTwist, engine::Joint::Kind::hinge}) {
    TestWorld world;
    engine::PhysicsWorld physics(world.GetEngine());
    engine::RigidBody& shoulder = Part(world, "Upper", nullptr, {0, 5, 0}, true);
    engine::RigidBody& arm = Part(world, "Lower", &shoulder.Object(), {0, -0.8f, 0}, false);
    auto& joint = arm.Object().AddComponent<engine::Joint>();
    joint.SetConnectedBody(&shoulder);
    joint.SetKind(kind);
    // The push along z below turns the arm about x, the one axis a hinge leaves free.
    joint.SetAxis({1, 0, 0});
    world.Step();
    EXPECT_TRUE(joint.IsActive());
    arm.AddImpulse({0, 0, 3});
    float swing = 0.0f;
    for (int i = 0; i < 120; ++i) {
      world.Step();
      // The arm's origin is its anchor, at 5 - 0.8 = 4.2, so it must stay put while the arm turns
      // about it.
      EXPECT_LT(glm::distance(arm.GetTransform().Position(), Vec3(0, 4.2f, 0)), 0.05f) << "frame " << i;
      // The z of the turned down vector is the sine of the swing angle; 0.3 is about 17 degrees.
      swing = std::max(swing, std::abs((arm.GetTransform().Rotation() * Vec3(0, -1, 0)).z));
    }
    EXPECT_GT(swing, 0.3f) << "it swung";
    EXPECT_EQ(physics.ActiveJointCount(), 1);
  }
}

TEST(Joint, BetweenTwoKinematicPartsItWaitsUntilOneIsPhysicsDriven) {
  TestWorld world;
  engine::PhysicsWorld physics(world.GetEngine());
  engine::RigidBody& a = Part(world, "A", nullptr, {0, 5, 0}, true);
  engine::RigidBody& b = Part(world, "B", nullptr, {0, 4.2f, 0}, true);
  auto& joint = b.Object().AddComponent<engine::Joint>();
  joint.SetConnectedBody(&a);
  world.Step();
  // Neither side can be moved by a constraint while both are kinematic, so the joint stays out of
  // the simulation.
  EXPECT_FALSE(joint.IsActive());
  b.SetKinematic(false);
  world.Step();
  EXPECT_TRUE(joint.IsActive());
  world.GetScene().Destroy(a.Object());
  world.Step(20);
  EXPECT_FALSE(joint.IsActive());
  // Still held, b would hang near its start at 4.2.
  EXPECT_LT(b.GetTransform().Position().y, 4.0f) << "it falls once the other part is gone";
}

TEST(Joint, ABodyUnderAFallingBodyIsNotDraggedAlong) {
  TestWorld world;
  engine::PhysicsWorld physics(world.GetEngine());
  // The child's body joins the world first, so the world meets it before its parent.
  engine::SceneObject& top = world.Create("Parent");
  top.GetTransform().SetPosition({0, 10, 0});
  top.AddComponent<engine::CapsuleCollider>();
  // The local offset puts the child at (3, 10, 0), level with its parent, so equal falls must end
  // at equal heights. Adding the parent's movement to the child's own would show as a lower child.
  engine::RigidBody& child = Part(world, "Child", &top, {3, 0, 0}, false);
  engine::RigidBody& parent = top.AddComponent<engine::RigidBody>();
  world.Step(30);
  // Both fall freely, side by side: the child moves with gravity, not twice as fast.
  EXPECT_NEAR(child.GetTransform().Position().y, parent.GetTransform().Position().y, 1e-3f);
  EXPECT_NEAR(child.GetTransform().Position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(child.Velocity().y, parent.Velocity().y, 1e-3f);
}

}  // namespace
