// The shipped game at odd frame times: frames of no time at all, the longest frame a
// device clock passes on, a frame rate that jumps every frame, and the app sent to the
// background over and over, also while the finish and the end screens are timed.
#include <gtest/gtest.h>

#include <cmath>

#include "ShippedPlay.h"
#include "engine/time/FrameClock.h"
#include "rules/machine/Machine.h"

namespace {

using shipped_play::ShippedPlay;

constexpr double kFrame = 1.0 / 60.0;
constexpr std::size_t kShippedLevels = 13;

void ExpectEveryLevelWon(const ShippedPlay& play, const char* how) {
  ASSERT_EQ(play.Outcomes().size(), kShippedLevels) << how;
  for (std::size_t i = 0; i < kShippedLevels; ++i) {
    EXPECT_TRUE(play.Outcomes()[i].won) << how << ": " << play.Outcomes()[i].ToJson();
    EXPECT_EQ(play.Outcomes()[i].level, static_cast<int>(i) + 1) << how;
  }
}

TEST(OddTime, FramesOfNoTimeMoveNothingAndThePlayGoesOnAfterThem) {
  ShippedPlay play;
  ASSERT_TRUE(play.Booted());
  // The app's first frames report no time: the level is built (its build counts
  // frames), and nothing else moves.
  for (int i = 0; i < 120; ++i) play.Frame(0.0);
  ASSERT_NE(play.CurrentField(), nullptr);
  EXPECT_EQ(engine::Engine::Current().Clock().Now(), 0.0);
  // Then every level, with a burst of 30 frames of no time every 200 frames. During a
  // burst the running machine stays where it is; after it the run goes on.
  int frame = 0;
  while (play.Outcomes().size() < kShippedLevels && frame < 400000) {
    const bool burst = frame % 200 >= 170;
    Field* field = play.CurrentField();
    Machine* machine = field != nullptr ? field->GetMachine() : nullptr;
    const float before = machine != nullptr ? machine->Distance().z : 0.0f;
    play.Frame(burst ? 0.0 : kFrame, /*botPlays=*/!burst);
    if (burst && machine != nullptr && field == play.CurrentField()) {
      ASSERT_EQ(machine->Distance().z, before) << "frame " << frame;
      ASSERT_TRUE(std::isfinite(machine->GetTransform().Position().z)) << "frame " << frame;
    }
    ++frame;
  }
  ExpectEveryLevelWon(play, "with bursts of frames of no time");
}

TEST(OddTime, AtTheLongestDeviceFrameEveryLevelIsPlayedOut) {
  // The device clock hands on at most kMaxSystemDelta a frame, whatever the stall.
  const double dt = engine::FrameClock::ClampSystemDelta(5.0);
  ASSERT_EQ(dt, engine::FrameClock::kMaxSystemDelta);
  ShippedPlay play;
  ASSERT_TRUE(play.Booted());
  play.PlayOutcomes(kShippedLevels, [dt](int) { return dt; });
  ExpectEveryLevelWon(play, "at the longest device frame");
}

TEST(OddTime, AFrameRateThatJumpsEveryFrame) {
  ShippedPlay play;
  ASSERT_TRUE(play.Booted());
  play.PlayOutcomes(kShippedLevels, [](int frame) { return frame % 2 == 0 ? 1.0 / 120.0 : 1.0 / 15.0; });
  ExpectEveryLevelWon(play, "alternating 1/120 s and 1/15 s");
}

// A hundred trips to the background and back in a row, with no frame between.
void PauseStorm(ShippedPlay& play) {
  for (int i = 0; i < 100; ++i) {
    play.Session().GetApp().Pause(true);
    play.Session().GetApp().Pause(false);
  }
}

TEST(OddTime, PauseStormsDuringTheRunTheFinishAndTheEndScreensChangeNothing) {
  // The same seed played twice, once with storms: every outcome and the frame it
  // came on must match.
  ShippedPlay calm;
  ASSERT_TRUE(calm.Booted());
  calm.PlayOutcomes(3, [](int) { return kFrame; });

  ShippedPlay stormy;
  ASSERT_TRUE(stormy.Booted());
  int storms = 0, stormsAtFinish = 0, stormsOnScreens = 0;
  for (int frame = 0; frame < 40000 && stormy.Outcomes().size() < 3; ++frame) {
    Field* field = stormy.CurrentField();
    Script::UI* ui = Script::UI::Instance();
    const bool atFinish =
        field != nullptr && field->State() == Field::MyState::finishCrossed && (ui == nullptr || !ui->ShowsEndScreen());
    const bool onScreen = ui != nullptr && ui->ShowsEndScreen();
    if (frame % 7 == 0) {  // also inside the 1 s before the end screen and its 2 s block delay
      PauseStorm(stormy);
      ++storms;
      stormsAtFinish += atFinish ? 1 : 0;
      stormsOnScreens += onScreen ? 1 : 0;
    }
    stormy.Frame(kFrame);
  }
  EXPECT_GT(stormsAtFinish, 3);
  EXPECT_GT(stormsOnScreens, 3);
  ASSERT_EQ(stormy.Outcomes().size(), calm.Outcomes().size());
  for (std::size_t i = 0; i < calm.Outcomes().size(); ++i)
    EXPECT_EQ(stormy.Outcomes()[i].ToJson(), calm.Outcomes()[i].ToJson()) << "after " << storms << " storms";
}

TEST(OddTime, AStormWhileTheResultsWaitLeavesTheirBlockOnTime) {
  ShippedPlay play;
  ASSERT_TRUE(play.Booted());
  // The bot stops after the first outcome; the storm comes as the results go up.
  for (int frame = 0; frame < 4000 && play.Outcomes().empty(); ++frame) play.Frame(kFrame);
  ASSERT_EQ(play.Outcomes().size(), 1u);
  Script::UI* ui = Script::UI::Instance();
  int frames = 0;
  while (!ui->ShowsEndScreen() && frames < 120) {
    PauseStorm(play);
    play.Frame(kFrame, false);
    ++frames;
  }
  ASSERT_TRUE(ui->ShowsEndScreen());
  engine::SceneObject* block = engine::Engine::Current().GetScene().Find("Complete");
  ASSERT_NE(block, nullptr);
  // 2 s of frames, storming on every one: the block shows once they are over, not before.
  for (int i = 0; i < 119; ++i) {
    PauseStorm(play);
    play.Frame(kFrame, false);
    ASSERT_FALSE(block->ActiveSelf()) << "frame " << i;
  }
  play.Frame(kFrame, false);
  play.Frame(kFrame, false);
  EXPECT_TRUE(block->ActiveSelf());
  EXPECT_TRUE(ui->WaitsForTap());
}

}  // namespace
