#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "TestWorld.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using testing_support::TestWorld;

AnimationClip Squash() {
  AnimationClip clip;
  clip.name = "Blob";
  clip.tracks.push_back(
      {"Body", AnimationClip::Property::Scale, {{0.0f, {1, 1, 1}}, {0.5f, {2, 0.5f, 2}}, {1.0f, {1, 1, 1}}}});
  return clip;
}

class IkListener final : public engine::Behaviour {
 public:
  void OnAnimatorIK(int layer) override { layers.push_back(layer); }
  std::vector<int> layers;
};

TEST(Animator, ATriggerPlaysItsClipInTheAnimationPhase) {
  TestWorld world;
  engine::SceneObject& root = world.Create("blob");
  engine::Transform& body = world.Create("Body", &root).GetTransform();
  Animator& animator = root.AddComponent<Animator>();
  animator.AddClip(Squash());
  animator.SetTrigger("Blob");
  world.Step(1, 0.25);
  EXPECT_FLOAT_EQ(body.LocalScale().y, 0.75f);
  world.Step(1, 0.25);
  EXPECT_FLOAT_EQ(body.LocalScale().x, 2.0f);
  world.Step(3, 0.25);
  EXPECT_FALSE(animator.IsPlaying());
  EXPECT_FLOAT_EQ(body.LocalScale().y, 1.0f);
  EXPECT_EQ(animator.TriggerCount("Blob"), 1);
}

TEST(Animator, DisabledHoldsItsPoseAndUnknownTriggersAreOnlyCounted) {
  TestWorld world;
  engine::SceneObject& root = world.Create("blob");
  engine::Transform& body = world.Create("Body", &root).GetTransform();
  Animator& animator = root.AddComponent<Animator>();
  animator.AddClip(Squash());
  animator.SetTrigger("JumpOff");
  EXPECT_FALSE(animator.IsPlaying());
  EXPECT_EQ(animator.TriggerCount("JumpOff"), 1);

  animator.SetTrigger("Blob");
  world.Step(1, 0.25);
  animator.SetEnabled(false);
  world.Step(4, 0.25);
  EXPECT_FLOAT_EQ(body.LocalScale().y, 0.75f);
}

TEST(Animator, BehavioursOnItsObjectGetTheIkPassEveryFrame) {
  TestWorld world;
  engine::SceneObject& root = world.Create("hero");
  root.AddComponent<Animator>();
  IkListener& ik = root.AddComponent<IkListener>();
  world.Step(3);
  EXPECT_EQ(ik.layers, (std::vector<int>{0, 0, 0}));
  ik.SetEnabled(false);
  world.Step();
  EXPECT_EQ(ik.layers.size(), 3u);
}

// An animator with nothing to do sleeps through the animation phase; whatever could give
// it something to do wakes it, and it then does exactly what it would have done awake.
TEST(Animator, AnIdleAnimatorSleepsUntilSomethingIsAskedOfIt) {
  TestWorld world;
  engine::SceneObject& root = world.Create("blob");
  engine::Transform& body = world.Create("Body", &root).GetTransform();
  Animator& animator = root.AddComponent<Animator>();
  animator.AddClip(Squash());
  world.Step();
  EXPECT_TRUE(animator.IsSleeping());

  animator.SetTrigger("Blob");  // a trigger: its clip plays from the next phase on
  EXPECT_FALSE(animator.IsSleeping());
  world.Step(1, 0.25);
  EXPECT_FLOAT_EQ(body.LocalScale().y, 0.75f);
  world.Step(4, 0.25);
  EXPECT_FLOAT_EQ(body.LocalScale().y, 1.0f);
  EXPECT_TRUE(animator.IsSleeping()) << "the clip has ended";

  // An IK weight set from outside a pass is cleared by the next evaluation, as ever.
  animator.SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
  EXPECT_FALSE(animator.IsSleeping());
  world.Step();
  EXPECT_EQ(animator.IKGoal(engine::AvatarIKGoal::LeftHand).positionWeight, 0.0f);
  EXPECT_TRUE(animator.IsSleeping());

  // A behaviour with an IK pass added later gets its pass every frame.
  IkListener& ik = root.AddComponent<IkListener>();
  EXPECT_FALSE(animator.IsSleeping());
  world.Step(2);
  EXPECT_EQ(ik.layers, (std::vector<int>{0, 0}));
}

}  // namespace
