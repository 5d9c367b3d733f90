/*
 * Checks that an object with a set lifetime takes its children with it when the time is up, and
 * that destroying it sooner does no harm.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "rules/camera/SelfDestructible.h"

namespace {

TEST(SelfDestructible, GoesWithItsChildrenAfterItsTime) {
  testing_support::TestWorld world;
  engine::SceneObject& effect = world.Create("dust");
  engine::SceneObject& child = world.Create("puff", &effect);
  engine::Ref<engine::SceneObject> effectHandle(&effect), childHandle(&child);
  {
    // The lifetime is set inside the scope, before the component wakes.
    engine::Scene::ConstructionScope building(world.GetScene());
    effect.AddComponent<SelfDestructible>().Seconds = 0.5f;
  }
  world.StepSeconds(0.45);
  EXPECT_TRUE(effectHandle);
  // The total is now 0.55 s, past the 0.5 s limit.
  world.StepSeconds(0.1);
  EXPECT_FALSE(effectHandle);
  EXPECT_FALSE(childHandle);
}

TEST(SelfDestructible, DestroyedEarlierByOthersIsHarmless) {
  testing_support::TestWorld world;
  engine::SceneObject& effect = world.Create("dust");
  effect.AddComponent<SelfDestructible>();  // 0 s: gone next frame anyway
  world.GetScene().Destroy(effect);
  world.Step(3);
  EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
}

}  // namespace
