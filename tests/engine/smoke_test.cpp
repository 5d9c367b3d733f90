/*
 * Steps a whole test world and expects the clock to count each frame.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

TEST(Smoke, EngineSteps) {
  testing_support::TestWorld world;
  world.Step(3);
  EXPECT_EQ(world.GetEngine().Clock().Frame(), 3u);
}
