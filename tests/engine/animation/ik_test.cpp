// The animator's IK: two-bone limbs reach their goals (or point straight at one out of
// reach), bend towards their hints, the look-at turns the head within its clamp, and
// each evaluation starts again from the animated pose.
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::HumanBodyBones;
using engine::Vec3;
using testing_support::TestWorld;

// A rig facing +z with a left arm hanging from the shoulder at (-0.5, 2, 0): upper arm
// 1 long, forearm 1.
struct Rig {
  explicit Rig(TestWorld& w) : world(w) {
    engine::SceneObject& root = world.Create("Body");
    engine::SceneObject& hips = Bone("Hips", root, {0, 1, 0});
    engine::SceneObject& spine = Bone("Spine", hips, {0, 0.3f, 0});
    engine::SceneObject& chest = Bone("Chest", spine, {0, 0.3f, 0});
    engine::SceneObject& neck = Bone("Neck", chest, {0, 0.3f, 0});
    Bone("Head", neck, {0, 0.2f, 0});
    engine::SceneObject& upper = Bone("LeftUpperArm", chest, {-0.5f, 0.4f, 0});
    engine::SceneObject& lower = Bone("LeftLowerArm", upper, {0, -1, 0});
    Bone("LeftHand", lower, {0, -1, 0});
    animator = &root.AddComponent<engine::Animator>();
    animator->SetHumanoid(true);
  }
  engine::SceneObject& Bone(const std::string& name, engine::SceneObject& parent, Vec3 at) {
    engine::SceneObject& bone = world.Create(name, &parent);
    bone.GetTransform().SetLocalPosition(at);
    return bone;
  }
  engine::Transform& Get(HumanBodyBones bone) { return *animator->GetBoneTransform(bone); }
  Vec3 Hand() { return Get(HumanBodyBones::LeftHand).Position(); }
  Vec3 HeadFacing() { return Get(HumanBodyBones::Head).Rotation() * Vec3(0, 0, 1); }

  TestWorld& world;
  engine::Animator* animator = nullptr;
};

// Sets the goals it is given on every IK pass, as posing does.
class GoalSetter final : public engine::Behaviour {
 public:
  void OnAnimatorIK(int) override {
    ++passes;
    auto* animator = Object().GetComponent<engine::Animator>();
    if (hand) {
      animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
      animator->SetIKPosition(AvatarIKGoal::LeftHand, *hand);
    }
    if (elbow) {
      animator->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1.0f);
      animator->SetIKHintPosition(AvatarIKHint::LeftElbow, *elbow);
    }
    if (look) {
      animator->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, clamp);
      animator->SetLookAtPosition(*look);
    }
  }
  std::optional<Vec3> hand, elbow, look;
  float clamp = 0.5f;
  int passes = 0;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Ik, AReachableHandGoalIsReachedWithTheElbowTowardsItsHint) {
  TestWorld world;
  Rig rig(world);
  auto& goals = rig.animator->Object().AddComponent<GoalSetter>();
  const Vec3 shoulder = rig.Get(HumanBodyBones::LeftUpperArm).Position();
  goals.hand = shoulder + Vec3(0, -0.4f, 1.2f);
  for (const Vec3 hint : {Vec3(-3, 2, 0), Vec3(3, 2, 0)}) {
    goals.elbow = shoulder + hint;
    rig.animator->Evaluate(0.0f);
    ExpectNear(rig.Hand(), *goals.hand, 1e-4f);
    // Bone lengths hold, and the elbow bends out to the hint's side.
    const Vec3 elbow = rig.Get(HumanBodyBones::LeftLowerArm).Position();
    EXPECT_NEAR(glm::distance(elbow, shoulder), 1.0f, 1e-4f);
    EXPECT_GT((elbow.x - shoulder.x) * hint.x, 0.1f) << hint.x;
  }
}

TEST(Ik, AGoalOutOfReachLeavesTheArmStraightTowardsIt) {
  TestWorld world;
  Rig rig(world);
  auto& goals = rig.animator->Object().AddComponent<GoalSetter>();
  const Vec3 shoulder = rig.Get(HumanBodyBones::LeftUpperArm).Position();
  goals.hand = shoulder + Vec3(0, 0, 5);
  rig.animator->Evaluate(0.0f);
  ExpectNear(rig.Hand(), shoulder + Vec3(0, 0, 2), 2e-3f);
}

TEST(Ik, EachEvaluationStartsFromTheAnimatedPoseAndRunsOneIkPass) {
  TestWorld world;
  Rig rig(world);
  auto& goals = rig.animator->Object().AddComponent<GoalSetter>();
  const Vec3 shoulder = rig.Get(HumanBodyBones::LeftUpperArm).Position();
  goals.hand = shoulder + Vec3(0.3f, -0.5f, 1.0f);
  goals.look = rig.Get(HumanBodyBones::Head).Position() + Vec3(1, 0, 1);
  rig.animator->Evaluate(0.0f);
  const Vec3 hand = rig.Hand();
  const Vec3 facing = rig.HeadFacing();
  world.Step(3);
  EXPECT_EQ(goals.passes, 4);
  ExpectNear(rig.Hand(), hand, 1e-4f);
  ExpectNear(rig.HeadFacing(), facing, 1e-4f);
  // Without goals the bones go back to the pose they had before IK.
  goals.hand.reset();
  goals.look.reset();
  rig.animator->Evaluate(0.0f);
  ExpectNear(rig.Hand(), shoulder + Vec3(0, -2, 0), 1e-4f);
  ExpectNear(rig.HeadFacing(), Vec3(0, 0, 1), 1e-5f);
}

TEST(Ik, TheLookAtTurnsTheHeadUpToItsClamp) {
  struct Case {
    float degrees;  // where the target is, turned from straight ahead about +y
    float clamp;
    float turned;  // the head's turn
  };
  for (const Case c : {Case{30, 0.5f, 30}, Case{150, 0.5f, 90}, Case{150, 0.0f, 150}, Case{60, 1.0f, 0}}) {
    TestWorld world;
    Rig rig(world);
    auto& goals = rig.animator->Object().AddComponent<GoalSetter>();
    goals.clamp = c.clamp;
    const Vec3 head = rig.Get(HumanBodyBones::Head).Position();
    goals.look = head + engine::AngleAxis(c.degrees, {0, 1, 0}) * Vec3(0, 0, 4);
    rig.animator->Evaluate(0.0f);
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(rig.HeadFacing(), Vec3(0, 0, 1)), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, c.turned, 0.05f) << c.degrees << " clamp " << c.clamp;
  }
}

TEST(Ik, ARigWithoutAHeadOrAnimatorWithoutRigHasNoBones) {
  TestWorld world;
  engine::SceneObject& plain = world.Create("Plain");
  auto& animator = plain.AddComponent<engine::Animator>();
  EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Head), nullptr);
  animator.SetHumanoid(true);
  EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Head), nullptr);
  animator.Evaluate(0.0f);  // nothing to solve, nothing breaks
}

}  // namespace
