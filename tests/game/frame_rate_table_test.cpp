// Every shipped level, each on its own, played by the bot at 60 and at 10 frames a
// second. At 10 fps the machine crosses a row in two frames and the dropper adds one
// blob a frame, so a level is only winnable there if its stacks complete in two frames
// over a hole. Prints the table (level, won at 60 fps, won at 10 fps).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "ShippedPlay.h"
#include "engine/content/ContentDirectory.h"

namespace {

using shipped_play::ShippedPlay;

// The level's own file with no next level, to be played as the first of the chain.
std::string AloneInTheChain(const std::filesystem::path& file) {
  std::string text;
  engine::ReadTextFile(file, text);
  return std::regex_replace(text, std::regex(R"re("Next"\s*:\s*("[^"]*"|null))re"), R"("Next": null)");
}

game::Outcome FirstOutcome(const std::string& levelText, double dt) {
  ShippedPlay play(1, {{"level01", levelText}});
  EXPECT_TRUE(play.Booted());
  play.PlayOutcomes(
      1, [dt](int) { return dt; }, 20000);
  EXPECT_EQ(play.Outcomes().size(), 1u);
  return play.Outcomes().empty() ? game::Outcome{} : play.Outcomes().front();
}

TEST(FrameRateTable, EveryShippedLevelIsWonAtSixtyAndAtTenFramesASecond) {
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(content_fixtures::ShippedContent() / "levels"))
    if (item.path().extension() == ".json") files.push_back(item.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 22u);

  std::printf("%-10s %-14s %-14s\n", "level", "won at 60 fps", "won at 10 fps");
  for (const auto& file : files) {
    const std::string text = AloneInTheChain(file);
    ASSERT_NE(text.find(R"("Next": null)"), std::string::npos) << file;
    const game::Outcome at60 = FirstOutcome(text, 1.0 / 60.0);
    const game::Outcome at10 = FirstOutcome(text, 0.1);
    std::printf("%-10s %-14s %-14s (progress %.2f, %.2f)\n", file.stem().string().c_str(), at60.won ? "yes" : "no",
                at10.won ? "yes" : "no", at60.progress, at10.progress);
    EXPECT_TRUE(at60.won) << file.stem() << " at 60 fps: " << at60.ToJson();
    EXPECT_TRUE(at10.won) << file.stem() << " at 10 fps: " << at10.ToJson();
  }
}

}  // namespace
