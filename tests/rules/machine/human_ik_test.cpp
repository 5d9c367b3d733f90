// Posing: finding the markers under "Controllers", the weights each IK pass sets with
// ikActive on and off, and the hat kept on the head every frame.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "rules/machine/HumanIK.h"

namespace {

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::Transform;
using engine::Vec3;
using testing_support::TestWorld;

// A character: a root with the rigged body (a head bone) and, beside it, Controllers.
struct Character {
  // Keeps a reference to the world, so the world must be declared first and outlive the character.
  // Controllers is a sibling of Body, not a child: the posing component sits on Body and has to
  // reach the markers through its parent.
  explicit Character(TestWorld& w) : world(w) {
    root = &world.Create("Hero");
    body = &world.Create("Body", root);
    engine::SceneObject& head = world.Create("Head", body);
    head.GetTransform().SetLocalPosition({0, 2, 0});
    // The turn gives the head a rotation of its own, so a hat that ignored the head's rotation
    // would fail the hat test.
    head.GetTransform().SetLocalRotation(engine::AngleAxis(30, {0, 1, 0}));
    animator = &body->AddComponent<engine::Animator>();
    animator->SetHumanoid(true);
    controllers = &world.Create("Controllers", root);
  }
  // Without a parent the marker goes directly under Controllers. The position is local, but the
  // parents used here stay at the origin, so the IK tests can compare it with the goal positions
  // as it stands.
  engine::SceneObject& Marker(const std::string& name, engine::SceneObject* parent = nullptr, Vec3 at = Vec3(0)) {
    engine::SceneObject& marker = world.Create(name, parent != nullptr ? parent : controllers);
    marker.GetTransform().SetLocalPosition(at);
    return marker;
  }
  // Only adds the component and sets the flag. The markers are looked up during the next world
  // step, so create them, and set any template value, before stepping.
  HumanIK& Posing(bool active) {
    ik = &body->AddComponent<HumanIK>();
    ik->ikActive = active;
    return *ik;
  }

  TestWorld& world;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* body = nullptr;
  engine::SceneObject* controllers = nullptr;
  engine::Animator* animator = nullptr;
  HumanIK* ik = nullptr;
};

TEST(HumanIK, FindInChildrenLooksAtDirectChildrenBeforeDescending) {
  TestWorld world;
  engine::SceneObject& root = world.Create("Controllers");
  // Early comes first among the children and holds a deeper FootL. A plain depth-first search
  // would return that one, while the expected result is the direct child that follows it.
  engine::SceneObject& early = world.Create("Early", &root);
  engine::SceneObject& deepFoot = world.Create("FootL", &world.Create("Pedals", &early));
  engine::SceneObject& directFoot = world.Create("FootL", &root);
  EXPECT_EQ(HumanIK::FindInChildren(root.GetTransform(), "FootL"), &directFoot.GetTransform());
  EXPECT_EQ(HumanIK::FindInChildren(early.GetTransform(), "FootL"), &deepFoot.GetTransform());
  EXPECT_EQ(HumanIK::FindInChildren(root.GetTransform(), "FootR"), nullptr);
}

TEST(HumanIK, StartUpFindsFeetAtAnyDepthAndTheRestOnlyAsDirectChildren) {
  TestWorld world;
  Character hero(world);
  engine::SceneObject& feet = hero.Marker("Feet");
  // FootL lies two levels below Feet and FootR one, so the search for feet has to descend by more
  // than one level.
  engine::SceneObject& footL = hero.Marker("FootL", &hero.Marker("Pedal", &feet));
  engine::SceneObject& footR = hero.Marker("FootR", &feet);
  hero.Marker("KneeL", &feet);  // one level too deep
  engine::SceneObject& look = hero.Marker("Look");
  engine::SceneObject& lh = hero.Marker("LH");
  HumanIK& ik = hero.Posing(true);
  engine::SceneObject& stale = world.Create("Stale");
  ik.ikKneeL = &stale.GetTransform();  // a template value the lookup replaces
  world.Step();
  EXPECT_EQ(ik.animator.Get(), hero.animator);
  EXPECT_EQ(ik.ikFootL.Get(), &footL.GetTransform());
  EXPECT_EQ(ik.ikFootR.Get(), &footR.GetTransform());
  // The lookup stores its result even when it finds nothing: the stale template value is replaced
  // by null, and the KneeL under Feet is not accepted.
  EXPECT_EQ(ik.ikKneeL.Get(), nullptr);
  EXPECT_EQ(ik.lookObj.Get(), &look.GetTransform());
  EXPECT_EQ(ik.LH.Get(), &lh.GetTransform());
  EXPECT_EQ(ik.RH.Get(), nullptr);
}

TEST(HumanIK, WithoutParentOrControllersTheMarkersKeepTheirTemplateValues) {
  // Two ways for the lookup to have nowhere to search: no parent at all, and a parent without a
  // Controllers child. In both the animator is still found, but the markers are left alone, unlike
  // a single missing marker, which becomes null.
  for (const bool withParent : {false, true}) {
    TestWorld world;
    engine::SceneObject* parent = withParent ? &world.Create("Hero") : nullptr;
    engine::SceneObject& body = world.Create("Body", parent);
    engine::SceneObject& marker = world.Create("Marker");
    auto& animator = body.AddComponent<engine::Animator>();
    HumanIK& ik = body.AddComponent<HumanIK>();
    ik.LH = &marker.GetTransform();
    world.Step();
    EXPECT_EQ(ik.animator.Get(), &animator) << withParent;
    EXPECT_EQ(ik.LH.Get(), &marker.GetTransform()) << withParent;
  }
}

TEST(HumanIK, InactiveItZeroesOnlyTheRightHandTheFeetAndTheLook) {
  TestWorld world;
  Character hero(world);
  HumanIK& ik = hero.Posing(false);
  // Start-up has to run before the weights are seeded, because the pass below works on the
  // animator found there.
  world.Step();
  engine::Animator& rig = *hero.animator;
  // Seeded with 0.7 so that a zero afterwards can only come from the pass, and an unchanged 0.7
  // shows that it left the weight alone.
  for (const AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot}) {
    rig.SetIKPositionWeight(goal, 0.7f);
    rig.SetIKRotationWeight(goal, 0.7f);
  }
  rig.SetIKHintPositionWeight(AvatarIKHint::LeftKnee, 0.7f);
  rig.SetLookAtWeight(0.7f, 0.7f, 0.7f, 0.7f, 0.7f);
  ik.OnAnimatorIK(0);
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::RightHand).positionWeight, 0.0f);
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::RightHand).rotationWeight, 0.0f);
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::LeftFoot).positionWeight, 0.0f);
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::LeftFoot).rotationWeight, 0.0f);
  EXPECT_EQ(rig.LookAtWeights().weight, 0.0f);
  EXPECT_EQ(rig.LookAtWeights().body, 0.0f);
  // The look weights are rewritten as a whole: head goes from 0.7 to 1 and clamp from 0.7 to 0.5,
  // although the total weight is 0.
  EXPECT_EQ(rig.LookAtWeights().head, 1.0f);
  EXPECT_EQ(rig.LookAtWeights().clamp, 0.5f);
  // Not touched: the left hand and the hints.
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::LeftHand).positionWeight, 0.7f);
  EXPECT_EQ(rig.IKHint(AvatarIKHint::LeftKnee).weight, 0.7f);
}

TEST(HumanIK, ActiveItDrivesEveryCompletePairAndSkipsAHalfPair) {
  TestWorld world;
  Character hero(world);
  hero.Marker("LH", nullptr, {-1, 1, 1});  // no RH: neither hand
  hero.Marker("FootL", &hero.Marker("Feet"), {-0.3f, 0, 1});
  hero.Marker("FootR", nullptr, {0.3f, 0, 1});
  hero.Marker("KneeL", nullptr, {-0.3f, 1, 1});
  hero.Marker("KneeR", nullptr, {0.3f, 1, 1});
  hero.Marker("ElbowL", nullptr, {-1, 1, 0});  // no ElbowR
  hero.Marker("Look", nullptr, {0, 2, 8});
  HumanIK& ik = hero.Posing(true);
  world.Step();
  engine::Animator& rig = *hero.animator;
  // The pass is called directly, so the weights read below are the ones this call leaves.
  ik.OnAnimatorIK(0);
  // With RH absent even the hand that has a marker gets no weight. The same holds for the left
  // elbow below.
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::LeftHand).positionWeight, 0.0f);
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::RightHand).positionWeight, 0.0f);
  // Feet and knees have both sides, so they get full weight. The checks sample one side or the
  // other, not every combination.
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::LeftFoot).positionWeight, 1.0f);
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::RightFoot).rotationWeight, 1.0f);
  EXPECT_EQ(rig.IKGoal(AvatarIKGoal::LeftFoot).position, Vec3(-0.3f, 0, 1));
  EXPECT_EQ(rig.IKHint(AvatarIKHint::RightKnee).weight, 1.0f);
  EXPECT_EQ(rig.IKHint(AvatarIKHint::RightKnee).position, Vec3(0.3f, 1, 1));
  EXPECT_EQ(rig.IKHint(AvatarIKHint::LeftElbow).weight, 0.0f);
  EXPECT_EQ(rig.LookAtWeights().weight, 0.5f);
  EXPECT_EQ(rig.LookAtWeights().body, 0.5f);
  EXPECT_EQ(rig.LookAtPosition(), Vec3(0, 2, 8));
}

TEST(HumanIK, TheHatFollowsTheHeadEveryFrameUntilPosingStops) {
  TestWorld world;
  Character hero(world);
  // ikActive is off here, so following the head does not depend on it, only on the component being
  // enabled.
  HumanIK& ik = hero.Posing(false);
  engine::SceneObject& hat = world.Create("Hat");
  ik.Hat = &hat.GetTransform();
  world.Step();
  Transform& head = *hero.animator->GetBoneTransform(engine::HumanBodyBones::Head);
  // The product applies from right to left: -45 degrees about z, then 90 about -x, then the head's
  // own world rotation. Swapping the two fixed turns gives a different pose.
  const engine::Quat expected = head.Rotation() * engine::AngleAxis(90, {-1, 0, 0}) * engine::AngleAxis(-45, {0, 0, 1});
  EXPECT_LT(glm::distance(hat.GetTransform().Position(), head.Position()), 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product is compared by its
  // absolute value.
  EXPECT_GT(std::abs(glm::dot(hat.GetTransform().Rotation(), expected)), 0.99999f);
  hero.root->GetTransform().SetPosition({3, 0, 7});
  world.Step();
  EXPECT_LT(glm::distance(hat.GetTransform().Position(), head.Position()), 1e-5f);
  ik.SetEnabled(false);
  hero.root->GetTransform().SetPosition({0, 0, 0});
  world.Step();
  // The head was at (3, 0, 7) plus its local (0, 2, 0) when posing stopped. The root has since
  // gone back to the origin, but the hat stays at (3, 2, 7).
  EXPECT_LT(glm::distance(hat.GetTransform().Position(), Vec3(3, 2, 7)), 1e-5f);
}

}  // namespace
