#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Ref.h"

namespace {

using engine::Ref;
using engine::SceneObject;

// Handles' life blocks are slots taken from a free list and given back when the last
// handle goes: a handle must read empty once its target dies, however many targets
// come and go after it and take the freed slots, and a live one must keep reading its
// own target.
TEST(Tracked, HandlesOutliveTheirTargetsWhileSlotsAreReused) {
  testing_support::TestWorld world;
  SceneObject& doomed = world.Create("doomed");
  SceneObject& kept = world.Create("kept");
  Ref<SceneObject> toDoomed(&doomed);
  Ref<SceneObject> copy = toDoomed;
  Ref<SceneObject> toKept(&kept);
  world.GetScene().Destroy(doomed);
  world.Step();
  EXPECT_FALSE(toDoomed.IsAlive());
  EXPECT_FALSE(copy.IsAlive());

  // Thousands of objects with handles, made and destroyed, cycle the free list.
  for (int round = 0; round < 3; ++round) {
    std::vector<Ref<SceneObject>> handles;
    for (int i = 0; i < 3000; ++i) handles.emplace_back(&world.Create("churn"));
    for (const Ref<SceneObject>& handle : handles) {
      ASSERT_TRUE(handle.IsAlive());
      world.GetScene().Destroy(*handle.Get());
    }
    world.Step();
    for (const Ref<SceneObject>& handle : handles) EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(toDoomed.IsAlive());
    EXPECT_EQ(toKept.Get(), &kept);
  }

  // The old handles let go; a fresh handle to a fresh object reads that object.
  toDoomed = nullptr;
  copy = nullptr;
  SceneObject& fresh = world.Create("fresh");
  Ref<SceneObject> toFresh(&fresh);
  EXPECT_EQ(toFresh.Get(), &fresh);
  EXPECT_EQ(toKept.Get(), &kept);
}

}  // namespace
