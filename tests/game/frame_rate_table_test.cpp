// Every shipped level, each on its own, played by the bot at 60 and at 10 frames a
// second. At 10 fps the machine crosses a row in two frames and the dropper adds one
// blob a frame, so a level is only winnable there if its stacks complete in two frames
// over a hole. Prints the table (level, won at 60 fps, won at 10 fps).
#include <gtest/gtest.h>

#include <cstdio>

#include "ShippedLevels.h"
#include "ShippedPlay.h"

namespace {

using shipped_levels::ShippedLevel;
using shipped_play::ShippedPlay;

game::Outcome FirstOutcome(const std::string& levelText, double dt) {
  ShippedPlay play(1, {{"level01", levelText}});
  EXPECT_TRUE(play.Booted());
  play.PlayOutcomes(
      1, [dt](int) { return dt; }, 20000);
  EXPECT_EQ(play.Outcomes().size(), 1u);
  return play.Outcomes().empty() ? game::Outcome{} : play.Outcomes().front();
}

// One test per shipped level, so ctest plays them side by side: the whole chain twice
// over is minutes under the sanitizers.
class FrameRateTable : public testing::TestWithParam<ShippedLevel> {};

TEST_P(FrameRateTable, TheLevelIsWonAtSixtyAndAtTenFramesASecond) {
  const ShippedLevel& level = GetParam();
  const game::Outcome at60 = FirstOutcome(level.text, 1.0 / 60.0);
  const game::Outcome at10 = FirstOutcome(level.text, 0.1);
  std::printf("%-10s won at 60 fps: %-3s won at 10 fps: %-3s (progress %.2f, %.2f)\n", level.name.c_str(),
              at60.won ? "yes" : "no", at10.won ? "yes" : "no", at60.progress, at10.progress);
  EXPECT_TRUE(at60.won) << level.name << " at 60 fps: " << at60.ToJson();
  EXPECT_TRUE(at10.won) << level.name << " at 10 fps: " << at10.ToJson();
}

INSTANTIATE_TEST_SUITE_P(Shipped, FrameRateTable,
                         testing::ValuesIn(shipped_levels::AloneInTheChain(content_fixtures::ShippedContent())),
                         [](const testing::TestParamInfo<ShippedLevel>& param) { return param.param.name; });

TEST(FrameRateTableChain, HoldsEveryLevelOfTheChain) {
  EXPECT_EQ(shipped_levels::AloneInTheChain(content_fixtures::ShippedContent()).size(), 23u);
}

}  // namespace
