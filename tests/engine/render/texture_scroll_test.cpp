#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureScroll.h"

namespace {

using engine::Vec2;
using engine::Vec4;

Vec4 OffsetOf(const engine::MeshRenderer& renderer) {
  engine::MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block);
  Vec4 value(-1.0f);
  EXPECT_TRUE(block.GetVector("UVOffset", value));
  return value;
}

TEST(TextureScroll, TheOffsetRunsWithTimeAndWrapsWithinOneTexture) {
  testing_support::TestWorld world;
  auto& belt = world.CreateWith<engine::MeshRenderer>("Belt");
  auto& scroll = belt.Object().AddComponent<engine::TextureScroll>();
  scroll._renderer = &belt;
  scroll.speed = {0.5f, -0.25f};
  world.StepEach({0.5, 0.5});
  EXPECT_NEAR(scroll.Offset().x, 0.5f, 1e-5f);
  EXPECT_NEAR(scroll.Offset().y, 0.75f, 1e-5f) << "backwards wraps round from 1";
  world.StepEach({1.0});
  EXPECT_NEAR(scroll.Offset().x, 0.0f, 1e-5f);
  EXPECT_EQ(OffsetOf(belt), Vec4(scroll.Offset().x, scroll.Offset().y, 0, 0));
  // Odd frame times never leave the range: the clock counts negative or endless steps as 0.
  world.StepEach({-3.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()});
  EXPECT_GE(scroll.Offset().x, 0.0f);
  EXPECT_LT(scroll.Offset().x, 1.0f);
  // A speed too large for a float's fraction starts over rather than going astray.
  scroll.speed = {std::numeric_limits<float>::max(), 0.0f};
  world.StepEach({1.0, 1.0});
  EXPECT_GE(scroll.Offset().x, 0.0f);
  EXPECT_LT(scroll.Offset().x, 1.0f);
}

}  // namespace
