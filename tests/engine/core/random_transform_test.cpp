/*
 * Checks the random generator and the transform hierarchy. The Random tests draw many values from
 * fixed seeds, so each run sees the same numbers, and look at the ends of the ranges and at how
 * seeds relate. The Transform tests link two objects in a fresh TestWorld, change one and read
 * world values back, with a small tolerance because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestWorld.h"
#include "engine/core/Random.h"

namespace {

using engine::Random;
using engine::Vec3;
using testing_support::TestWorld;

TEST(Random, IntegersStayInTheHalfOpenRangeAndCoverIt) {
  Random rng(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = rng.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // The five values are -2, -1, 0, 1 and 2; after 2000 draws a missing one means it cannot be
  // reached.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(rng.Range(4, 4), 4);  // empty range
  // Reversed bounds count as empty too and give back the first argument.
  EXPECT_EQ(rng.Range(5, 1), 5);
}

TEST(Random, FloatsStayInTheClosedRange) {
  Random rng(3);
  float lo = 1.0f, hi = -1.0f;
  for (int i = 0; i < 5000; ++i) {
    const float v = rng.Range(-0.5f, 0.5f);
    ASSERT_GE(v, -0.5f);
    ASSERT_LE(v, 0.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // About 50 of the 5000 draws belong in each outer hundredth, so both ends must be approached.
  EXPECT_LT(lo, -0.49f);
  EXPECT_GT(hi, 0.49f);
  EXPECT_EQ(rng.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    // One difference is enough, since single values of two seeds may coincide.
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
}

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldValuesFollowTheHierarchy) {
  TestWorld world;
  auto& parent = world.Create("parent").GetTransform();
  auto& child = world.Create("child").GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(engine::AngleAxis(90, {0, 1, 0}));
  parent.SetLocalScale(Vec3(2.0f));
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.Position(), {12, 0, 0});  // +z turned to +x, scaled by 2
  ExpectNear(child.Forward(), {1, 0, 0});

  parent.SetLocalPosition({0, 5, 0});  // moving the parent moves the cached child
  ExpectNear(child.Position(), {2, 5, 0});
  parent.SetLocalRotation(engine::AngleAxis(-90, {0, 1, 0}));  // and turning it turns the child
  ExpectNear(child.Forward(), {-1, 0, 0});
  child.SetParent(nullptr, false);  // a child set free keeps only its own rotation
  ExpectNear(child.Forward(), {0, 0, 1});
}

TEST(Transform, ReparentingKeepsTheWorldPlacement) {
  TestWorld world;
  auto& parent = world.Create("parent").GetTransform();
  auto& child = world.Create("child").GetTransform();
  parent.SetLocalPosition({3, 0, 0});
  parent.SetLocalRotation(engine::AngleAxis(45, {0, 0, 1}));
  child.SetPosition({1, 2, 3});
  // With true the local values are worked out anew through the parent's offset and 45 degree turn.
  child.SetParent(&parent, true);
  ExpectNear(child.Position(), {1, 2, 3});
  child.SetPosition({-4, 0, 9});
  ExpectNear(child.Position(), {-4, 0, 9});
  child.SetParent(nullptr, true);
  ExpectNear(child.Position(), {-4, 0, 9});
  EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST(Transform, RefusesToMakeACycle) {
  TestWorld world;
  auto& a = world.Create("a").GetTransform();
  auto& b = world.Create("b", &a.Object()).GetTransform();
  // b already hangs below a, so accepting this would close a loop in which a walk up the parents
  // never ends.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_EQ(a.Find("b"), &b);
}

}  // namespace
