// The end of a level: the outcome reaches the screens, and the tap that leaves them
// builds the next chain position or the same one again.
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "rules/level/BigCounter.h"

namespace {

using screens_fixture::ScreensWorld;

TEST(LevelEnd, ACompletionOnIndexZeroRewardsNothingAndBuildsPositionOne) {
  ScreensWorld s;
  s.Start();
  ASSERT_EQ(s.FieldName(), "a");
  s.GetLevel().LevelComplete(0);
  EXPECT_EQ(s.TextOf("Calc"), "1 X 0  =  ");
  EXPECT_EQ(s.TextOf("Reward"), "0");
  EXPECT_EQ(s.GetLevel().Coins(), 0);

  s.Tap();
  EXPECT_EQ(s.GetLevel().CurrentLevel(), 1) << "at the tap";
  s.AwaitBuild();
  EXPECT_EQ(s.FieldName(), "b");
  EXPECT_EQ(s.GetLevel().CurrentLevel(), 1);
}

// Chain a -> b -> c, played from the start: index 4 is b again.
TEST(LevelEnd, ReplayOnIndexFourBuildsPositionFourAgain) {
  ScreensWorld s;
  s.Start();
  for (int level = 0; level < 4; ++level) {
    s.WinAndLeave();
    s.AwaitBuild();
  }
  ASSERT_EQ(s.GetLevel().CurrentLevel(), 4);
  ASSERT_EQ(s.FieldName(), "b");
  const engine::Ref<Field> played(s.GetLevel().Field());

  s.GetLevel().LevelFailed();
  EXPECT_EQ(s.TextOf("Headline"), "Level 5 failed");
  s.Tap();
  s.AwaitBuild();
  EXPECT_EQ(s.GetLevel().CurrentLevel(), 4);
  EXPECT_EQ(s.FieldName(), "b");
  EXPECT_FALSE(played.IsAlive()) << "built afresh";
  EXPECT_EQ(s.GetLevel().Coins(), 0);
}

// A control of the scene may show the big counter during a level; leaving either end
// screen hides it.
TEST(LevelEnd, TheBigCounterIsHiddenByEveryEndScreenTap) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "results" : "failure");
    ScreensWorld s;
    s.Start();
    engine::SceneObject& counter = s.Object("BigCounter");
    Script::BigCounter::Instance()->SetText("3");
    ASSERT_TRUE(counter.ActiveSelf());
    if (won)
      s.GetLevel().LevelComplete(0);
    else
      s.GetLevel().LevelFailed();
    s.World().Step();
    EXPECT_TRUE(counter.ActiveSelf()) << "the screen alone leaves it";

    s.World().Pointer().TouchDown(0, {270, 480});
    s.World().Step();
    EXPECT_FALSE(counter.ActiveSelf());
    EXPECT_EQ(s.GetLevel().CurrentLevel(), won ? 1 : 0);
  }
}

}  // namespace
