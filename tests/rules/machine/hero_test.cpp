/*
 * Builds a small scene by hand and checks how Hero moves its figure weight, jumps and hands its
 * body to physics. The fixture sets Hero's references inside a construction scope. Each test then
 * calls SetFat, JumpOff or FallOff and reads weights, positions and body flags back, stepping the
 * world first where the effect takes time.
 */
#include "rules/machine/Hero.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "rules/framework/Easing.h"
#include "rules/machine/HumanIK.h"

namespace {

using engine::Vec3;

// A hero on a kinematic body with a figure renderer and a body with two parts, one of
// whose colliders is switched off.
class HeroTest : public ::testing::Test {
 protected:
  HeroTest() {
    engine::SceneObject& root = world.Create("Hero");
    root.GetTransform().SetPosition({0, 6, 0});
    root.AddComponent<engine::BoxCollider>();
    root.AddComponent<engine::RigidBody>().SetKinematic(true);
    root.AddComponent<engine::Animator>();
    figure = &world.Create("Figure", &root).AddComponent<engine::SkinnedMeshRenderer>();
    engine::SceneObject& body = world.Create("Body", &root);
    body.AddComponent<engine::Animator>();
    leftArm = &Part("ArmL", body, true);
    rightArm = &Part("ArmR", body, false);
    // The scope lasts to the end of the constructor, so _renderer and _body are assigned before it
    // closes. Keep both assignments inside it.
    engine::Scene::ConstructionScope building(world.GetScene());
    hero = &root.AddComponent<Hero>();
    hero->_renderer = figure;
    hero->_body = &body.GetTransform();
  }

  engine::RigidBody& Part(const std::string& name, engine::SceneObject& body, bool colliderOn) {
    engine::SceneObject& part = world.Create(name, &body);
    part.AddComponent<engine::BoxCollider>().SetEnabled(colliderOn);
    engine::RigidBody& rb = part.AddComponent<engine::RigidBody>();
    // Parts begin dynamic, so the start test's kinematic checks pass only if Hero itself switches
    // them.
    rb.SetKinematic(false);
    rb.SetUseGravity(false);
    return rb;
  }

  float Weight() const { return figure->GetBlendShapeWeight(0); }

  // The world must be declared before physics, which is initialised from its engine and is
  // destroyed first.
  testing_support::TestWorld world;
  engine::PhysicsWorld physics{world.GetEngine()};
  engine::SkinnedMeshRenderer* figure = nullptr;
  engine::RigidBody* leftArm = nullptr;
  engine::RigidBody* rightArm = nullptr;
  Hero* hero = nullptr;
};

TEST_F(HeroTest, StartsFullFiguredWithTheRagdollRidingKinematic) {
  EXPECT_EQ(figure->GetBlendShapeWeight(0), 100.0f);
  EXPECT_EQ(figure->GetBlendShapeWeight(1), 100.0f);
  // Posed by animation until the fall; physics-driven parts would drop out of the pose.
  EXPECT_TRUE(leftArm->IsKinematic());
  EXPECT_TRUE(rightArm->IsKinematic());
}

TEST_F(HeroTest, FigureAnimatesTowardsTheProgressAndStopsJustShort) {
  struct Case {
    float progress;
    float target;
  };
  // The target is 100 x (1 - progress) without a clamp: 0.5 gives 50, and -0.2 gives 120.
  for (const Case c : {Case{0.0f, 100.0f}, Case{1.0f, 0.0f}, Case{0.5f, 50.0f}, Case{-0.2f, 120.0f}}) {
    // Each animation starts from the current weight, and the case before stopped short of its
    // target, so the start is put back to 100.
    figure->SetBlendShapeWeight(0, 100.0f);
    hero->SetFat(c.progress);
    world.Step(40);
    // The last weight written belongs to 29/30 of the way, not to the end. For progress 0.5 that
    // is 100 - 50 x the eased value.
    const float last = 100.0f + (c.target - 100.0f) * Tools::Easing::EaseInOutBounce(29.0f / 30.0f);
    EXPECT_NEAR(Weight(), last, 1e-3f) << "progress " << c.progress;
  }
}

TEST_F(HeroTest, TwoFigureAnimationsOverlapAndTheSecondStartsWhereTheFirstIs) {
  hero->SetFat(1.0f);
  world.Step(6);  // 0.1 s
  const float reached = Weight();
  hero->SetFat(0.0f);
  world.Step(1);
  // Both write this frame; the later-started one writes last.
  EXPECT_NEAR(Weight(), reached, 2.0f);
  // Forty more frames outlast both animations, so the value left is the second one's last write,
  // eased from `reached` and not from 100.
  world.Step(40);
  EXPECT_NEAR(Weight(), reached + (100.0f - reached) * Tools::Easing::EaseInOutBounce(29.0f / 30.0f), 1e-2f);
}

TEST_F(HeroTest, JumpLandsThreeDownFiveForwardAfterOneSecondAtAnyFrameRate) {
  for (double dt : {1.0 / 60, 1.0 / 23, 0.25}) {
    hero->GetTransform().SetPosition({0, 6, 0});
    hero->JumpOff();
    // The extra microsecond keeps rounding in the summed frame times from leaving the jump just
    // short of its end.
    world.StepSeconds(1.0 + 1e-6, dt);
    const Vec3 at = hero->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.y, 3.0f) << "dt " << dt;
    EXPECT_FLOAT_EQ(at.z, 5.0f) << "dt " << dt;
  }
  // One trigger for each of the three frame times in the loop.
  EXPECT_EQ(hero->Object().GetComponent<engine::Animator>()->TriggerCount("JumpOff"), 3);
}

TEST_F(HeroTest, FallOffPushesOnlyPartsWhoseColliderIsOn) {
  HumanIK& posing = hero->_body->Object().AddComponent<HumanIK>();
  hero->FallOff();
  EXPECT_FALSE(hero->Object().GetComponent<engine::RigidBody>()->IsKinematic());
  EXPECT_FALSE(hero->_body->Object().GetComponent<engine::Animator>()->Enabled());
  EXPECT_FALSE(posing.Enabled());
  EXPECT_FALSE(leftArm->IsKinematic());
  // No step runs after FallOff, so the push must already show in the velocity.
  EXPECT_GT(leftArm->Velocity().z, 2.9f);
  EXPECT_GT(leftArm->Velocity().y, 0.9f);
  EXPECT_TRUE(rightArm->IsKinematic());
}

}  // namespace
