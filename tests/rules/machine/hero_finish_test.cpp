// The character's two ways off the machine at the finish, on the shipped machine and
// character: the jump lands where it should whatever the frame rate, and the rag doll
// tumbles off the stopped machine and comes to rest on the road beside it (the seat
// that is sent away carries neither with it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RunFixture.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "rules/machine/Hero.h"
#include "rules/machine/HumanIK.h"

namespace {

using engine::Vec3;
using run_fixture::RunFixture;

Hero& TheHero(RunFixture& run) { return *run.TheMachine()._hero.Get(); }

engine::Transform& Bone(Hero& hero, engine::HumanBodyBones bone) {
  auto* animator = hero._body->Object().GetComponent<engine::Animator>();
  return *animator->GetBoneTransform(bone);
}

TEST(HeroFinish, TheJumpLandsThreeDownAndFiveAheadOfTheSeatAtAnyFrameRate) {
  for (const double fps : {30.0, 60.0, 144.0}) {
    RunFixture run(run_fixture::kShortRoadWon);
    run.WaitForField();
    run.Tap();
    run.RunToFinish();
    Hero& hero = TheHero(run);
    // The finish frame started the jump, and its end took the first 1/60 s step.
    const Vec3 from = hero.GetTransform().Position() - Vec3(0, -3, 5) / 60.0f;
    const Vec3 head = Bone(hero, engine::HumanBodyBones::Head).Position();
    double elapsed = 0.0;
    bool halfway = false;
    while (elapsed < 1.0) {
      run.Session().Step(1.0 / fps);
      elapsed += 1.0 / fps;
      if (!halfway && elapsed >= 0.5) {
        halfway = true;
        // Mid-jump he is halfway along the line, not dragged back with the seat.
        EXPECT_NEAR(hero.GetTransform().Position().z, from.z + 2.5f, 0.25f) << fps;
      }
    }
    run.Session().Step(1.0 / fps);
    const Vec3 to = hero.GetTransform().Position();
    EXPECT_FLOAT_EQ(to.x, from.x) << fps;
    EXPECT_FLOAT_EQ(to.y, from.y - 3.0f) << fps;
    EXPECT_FLOAT_EQ(to.z, from.z + 5.0f) << fps;
    // The jump pose stands him up: his head is higher above his feet than when seated.
    EXPECT_GT(Bone(hero, engine::HumanBodyBones::Head).Position().y - to.y, head.y - from.y + 0.4f)
        << fps << ": head " << Bone(hero, engine::HumanBodyBones::Head).Position().y << " seated " << head.y;
    run.Session().Step(1.0 / fps);
    EXPECT_EQ(hero.GetTransform().Position(), to) << "he stays where the jump left him";
  }
}

// Once the run is over the dropper is parked at the boom's end; the jump goes the
// other way, so from the time he has left the seat (a quarter second on) his head,
// chest, hands and feet stay 2.5 or more from the dropper's mast on the road's plane.
// (Jumping towards the parked dropper he landed against its pole, 1.5 from it.)
TEST(HeroFinish, TheJumpKeepsClearOfTheParkedDropper) {
  RunFixture run(run_fixture::kShortRoadWon);
  run.WaitForField();
  run.Tap();
  run.RunToFinish();
  Hero& hero = TheHero(run);
  engine::Transform* arm = run.TheMachine().GetTransform().Find("Arm");
  engine::Transform* dropper = arm != nullptr ? arm->Find("Dropper") : nullptr;
  engine::Transform* mast = dropper != nullptr ? dropper->Find("Mast") : nullptr;
  ASSERT_NE(mast, nullptr) << "the machine has no Arm/Dropper/Mast";
  float nearest = 1e9f;
  for (int frame = 0; frame < 75; ++frame) {
    run.Step();
    for (const auto bone :
         {engine::HumanBodyBones::Head, engine::HumanBodyBones::Chest, engine::HumanBodyBones::LeftHand,
          engine::HumanBodyBones::RightHand, engine::HumanBodyBones::LeftFoot, engine::HumanBodyBones::RightFoot}) {
      const Vec3 offset = Bone(hero, bone).Position() - mast->Position();
      if (frame >= 15) nearest = std::min(nearest, std::hypot(offset.x, offset.z));
    }
  }
  EXPECT_GT(nearest, 2.5f) << "a limb came within " << nearest << " of the dropper's mast";
}

TEST(HeroFinish, TheRagDollTumblesOffAndRestsOnTheRoadBesideTheMachine) {
  RunFixture run(run_fixture::kShortRoadLost);
  Field& field = run.WaitForField();
  run.Tap();
  run.RunToFinish();
  ASSERT_EQ(field.State(), Field::MyState::finishCrossed);
  Hero& hero = TheHero(run);
  const Vec3 machine = run.TheMachine().GetTransform().Position();
  engine::Transform& hips = Bone(hero, engine::HumanBodyBones::Hips);
  const Vec3 seated = hips.Position();

  EXPECT_FALSE(hero._body->Object().GetComponent<HumanIK>()->Enabled());
  EXPECT_FALSE(hero._body->Object().GetComponent<engine::Animator>()->Enabled());
  run.Step(10);
  auto* physics = engine::PhysicsWorld::Current();
  EXPECT_EQ(physics->ActiveJointCount(), 10) << "every limb held to the body";

  // He leaves the seat forwards and goes down.
  run.Step(50);
  EXPECT_GT(hips.Position().z, seated.z + 0.5f);

  run.Step(60 * 7);
  std::vector<engine::RigidBody*> parts;
  hero._body->Object().GetComponentsInChildren(parts);
  ASSERT_GE(parts.size(), 11u);
  for (const engine::RigidBody* part : parts) {
    const Vec3 at = part->GetTransform().Position();
    const std::string& name = part->Object().Name();
    if (name == "Hat") {
      // Knocked off: it lands somewhere ahead, not under the machine or far away.
      EXPECT_LT(std::abs(at.z - machine.z), 16.0f);
      continue;
    }
    EXPECT_FALSE(part->IsKinematic()) << name;
    EXPECT_LT(glm::length(part->Velocity()), 0.3f) << name << " still moving";
    EXPECT_GT(at.y, -0.1f) << name << " under the road";
    EXPECT_LT(at.y, 1.2f) << name << " not lying on the road";
    EXPECT_LT(std::abs(at.x - machine.x), 5.0f) << name;
    EXPECT_LT(std::abs(at.z - machine.z), 9.0f) << name << " far from the machine at z " << at.z;
  }
  // The limbs are still attached: each forearm and shin stays by its upper bone.
  EXPECT_LT(glm::distance(Bone(hero, engine::HumanBodyBones::LeftLowerLeg).Position(),
                          Bone(hero, engine::HumanBodyBones::LeftUpperLeg).Position()),
            0.75f);
  EXPECT_LT(glm::distance(Bone(hero, engine::HumanBodyBones::Head).Position(),
                          Bone(hero, engine::HumanBodyBones::Chest).Position()),
            0.9f);
}

TEST(HeroFinish, RidingHeSitsWithHandsOnTheGripsAndTheHatOnHisHead) {
  RunFixture run(R"({ "Length": 30, "_values": [4], "SkipRows": 4 })");
  run.WaitForField();
  run.Tap();
  run.Step(120);
  Hero& hero = TheHero(run);
  engine::SceneObject& machine = run.TheMachine().Object();
  const Vec3 leftGrip = machine.GetTransform().Find("Controls")->Find("GripL")->Position();
  const Vec3 rightGrip = machine.GetTransform().Find("Controls")->Find("GripR")->Position();
  EXPECT_LT(glm::distance(Bone(hero, engine::HumanBodyBones::LeftHand).Position(), leftGrip), 0.15f);
  EXPECT_LT(glm::distance(Bone(hero, engine::HumanBodyBones::RightHand).Position(), rightGrip), 0.15f);
  // Seated: the knees about as high as the hips.
  EXPECT_NEAR(Bone(hero, engine::HumanBodyBones::LeftLowerLeg).Position().y,
              Bone(hero, engine::HumanBodyBones::LeftUpperLeg).Position().y, 0.25f);
  const engine::Transform& head = Bone(hero, engine::HumanBodyBones::Head);
  const engine::Transform* hat = hero._body->Find("Hat");
  ASSERT_NE(hat, nullptr);
  EXPECT_LT(glm::distance(hat->Position(), head.Position()), 1e-4f);
  // The figure is built, skinned and fat at the start.
  const auto* figure = hero._renderer.Get();
  ASSERT_NE(figure->CurrentMesh(), nullptr);
  EXPECT_GT(figure->CurrentMesh()->Vertices().size(), 500u);
}

}  // namespace
