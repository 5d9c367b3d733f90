// The shipped scene, played through its screens: the start prompt tapped away on the
// first level, a failure replayed, a win left for the next level.
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "engine/core/Log.h"

namespace {

using screens_fixture::ScreensWorld;

TEST(ScreensScenario, PromptFailureReplayWinNextLevel) {
  ScreensWorld s(ScreensWorld::Source::shipped);
  EXPECT_FALSE(s.Active("StartPrompt"));
  EXPECT_FALSE(s.Active("Results"));
  s.AwaitBuild();
  ASSERT_EQ(s.FieldName(), "level01");
  ASSERT_EQ(s.GetLevel().CurrentLevel(), 0);

  // The field's start-up puts the prompt up on level index 0; the run waits for a tap.
  EXPECT_TRUE(s.Active("StartPrompt"));
  s.World().Step(10);
  EXPECT_EQ(s.GetLevel().Field()->State(), Field::MyState::idle);
  s.Tap();
  EXPECT_EQ(s.GetLevel().Field()->State(), Field::MyState::go);
  EXPECT_FALSE(s.Active("StartPrompt"));
  EXPECT_FALSE(s.Active("SwipeHand"));

  // The run ends in failure: the failure screen, then a replay of level index 0.
  s.World().StepSeconds(1.0);
  s.GetLevel().LevelFailed();
  EXPECT_TRUE(s.Active("Results"));
  EXPECT_EQ(s.TextOf("Headline"), "Level 1 failed");
  const std::string holes = std::to_string(s.GetLevel().Field()->HolesTotal());
  EXPECT_EQ(s.TextOf("Outcome"), "0 of " + holes + " holes filled \u2014 more than half wins")
      << "what happened, under it";
  s.World().StepSeconds(2.05);
  EXPECT_TRUE(s.Active("Failed"));
  EXPECT_FALSE(s.Active("Complete"));
  s.Tap();
  EXPECT_FALSE(s.Active("BigCounter"));
  s.AwaitBuild();
  EXPECT_EQ(s.GetLevel().CurrentLevel(), 0);
  EXPECT_EQ(s.FieldName(), "level01");
  EXPECT_FALSE(s.Active("Results"));
  EXPECT_TRUE(s.Active("StartPrompt")) << "every start of level index 0 has the prompt";
  s.Tap();
  EXPECT_EQ(s.GetLevel().Field()->State(), Field::MyState::go);

  // A win there: the results screen, then level index 1 on the second level of the chain.
  s.GetLevel().LevelComplete(0);
  EXPECT_EQ(s.TextOf("Headline"), "Level 1 completed");
  EXPECT_EQ(s.TextOf("Calc"), "1 X 0  =  ");
  EXPECT_EQ(s.TextOf("Coins"), "0");
  s.World().StepSeconds(2.05);
  EXPECT_TRUE(s.Active("Complete"));
  EXPECT_EQ(s.TextOf("Count"), "0");
  s.Tap();
  s.AwaitBuild();
  EXPECT_EQ(s.GetLevel().CurrentLevel(), 1);
  EXPECT_EQ(s.FieldName(), "level02");
  EXPECT_EQ(s.GetLevel().Coins(), 0);
  EXPECT_FALSE(s.Active("StartPrompt"));
  EXPECT_EQ(s.GetLevel().Field()->State(), Field::MyState::go) << "later levels start at once";

  EXPECT_EQ(s.World().Log().Texts(engine::LogLevel::Error), std::vector<std::string>{});
  EXPECT_EQ(s.World().Log().Texts(engine::LogLevel::Warning), std::vector<std::string>{});
}

// The line under a failure counts the burgers eaten when there were any: each takes a
// fifth of a hole back from the progress.
TEST(ScreensScenario, TheFailureLineCountsTheBurgersEaten) {
  ScreensWorld s(ScreensWorld::Source::shipped);
  s.Start();
  Field& field = *s.GetLevel().Field();
  for (int i = 0; i < 2; ++i) field.FoodCollision(s.World().Create("meal"));
  s.GetLevel().LevelFailed();
  const std::string holes = std::to_string(field.HolesTotal());
  EXPECT_EQ(s.TextOf("Headline"), "Level 1 failed");
  EXPECT_EQ(s.TextOf("Outcome"), "0 of " + holes + " holes filled, 2 burgers eaten \u2014 more than half wins");
  field.FoodCollision(s.World().Create("meal"));
  s.GetLevel().LevelFailed();
  EXPECT_EQ(s.TextOf("Outcome"), "0 of " + holes + " holes filled, 3 burgers eaten \u2014 more than half wins");
}

}  // namespace

// The first level's holes lie in the centre lane: left unsteered, the run fills them,
// and the run itself brings up the results screen.
TEST(ScreensScenario, TheRunOfTheFirstLevelEndsOnTheResultsScreen) {
  ScreensWorld s(ScreensWorld::Source::shipped);
  s.Start();
  ASSERT_EQ(s.GetLevel().Field()->State(), Field::MyState::go);
  for (int half = 0; half < 60 && !s.Active("Results"); ++half) s.World().StepSeconds(0.5);
  ASSERT_TRUE(s.Active("Results")) << "no outcome after 30 s";
  EXPECT_EQ(s.TextOf("Headline"), "Level 1 completed");
  const std::string holes = std::to_string(s.GetLevel().Field()->HolesTotal());
  EXPECT_EQ(s.TextOf("Outcome"), holes + " of " + holes + " holes filled \u2014 more than half wins");
  s.World().StepSeconds(2.05);
  EXPECT_TRUE(s.Active("Complete"));
  s.Tap();
  s.AwaitBuild();
  EXPECT_EQ(s.FieldName(), "level02");
}
