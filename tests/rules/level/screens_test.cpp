// The start prompt, the results and failure screens, the coin count and the big
// counter, driven through scripted taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "rules/camera/CameraMan.h"
#include "rules/level/BigCounter.h"

namespace {

using screens_fixture::Clicks;
using screens_fixture::ScreensWorld;
using testing_support::TestWorld;

// What the coin total shows over a stretch of frames, each run of equal values kept
// once, and the count's clock on the frame the last of them first showed.
struct CountSeen {
  std::vector<std::string> values;
  double lastValueFrom = -1.0;
};

CountSeen WatchCount(ScreensWorld& s, double seconds, double dt = TestWorld::kFrame) {
  CountSeen seen;
  for (double clock = 0.0; clock < seconds; clock += dt) {
    s.World().Step(1, dt);
    const std::string shown = s.TextOf("Total");
    if (!seen.values.empty() && seen.values.back() == shown) continue;
    seen.values.push_back(shown);
    seen.lastValueFrom = clock;
  }
  return seen;
}

using Values = std::vector<std::string>;

// Shown before the first field exists, so the test alone drives the prompt.
TEST(StartPrompt, OnLevelIndexZeroOnlyATapHidesItAndStartsTheRun) {
  ScreensWorld s;
  Clicks& started = s.World().CreateWith<Clicks>("started");
  EXPECT_FALSE(s.Active("Prompt")) << "hidden at creation";
  EXPECT_FALSE(s.Active("Hand"));
  s.Object("Results").SetActive(true);
  const std::size_t listeners = s.Input().BeginTouch().Size();

  s.Screens().StartLevel(started.Callback());
  EXPECT_TRUE(s.Active("Prompt"));
  EXPECT_FALSE(s.Active("Results")) << "a level start takes the end panel down";
  s.World().Step();
  EXPECT_EQ(started.count, 0);

  s.World().Pointer().TouchDown(0, {270, 480});
  s.World().Step();
  EXPECT_EQ(started.count, 1);
  EXPECT_FALSE(s.Active("Prompt"));
  EXPECT_FALSE(s.Active("Hand"));
  EXPECT_EQ(s.Input().BeginTouch().Size(), listeners) << "the prompt stops listening";
  s.World().Pointer().TouchUp(0);
  s.World().Step();
  s.Tap();
  EXPECT_EQ(started.count, 1);

  // Level index 0 again after a failure there: the prompt comes back.
  s.AwaitBuild();
  s.GetLevel().LevelFailed();
  s.Tap();
  ASSERT_EQ(s.GetLevel().CurrentLevel(), 0);
  s.Screens().StartLevel(started.Callback());
  EXPECT_TRUE(s.Active("Prompt"));
  s.Tap();
  EXPECT_EQ(started.count, 2);
}

TEST(StartPrompt, LaterLevelsStartBeforeStartLevelReturns) {
  ScreensWorld s;
  s.Start();
  s.WinAndLeave();
  ASSERT_EQ(s.GetLevel().CurrentLevel(), 1);
  ASSERT_TRUE(s.Active("Results"));
  Clicks& started = s.World().CreateWith<Clicks>("started");
  const std::size_t listeners = s.Input().BeginTouch().Size();

  s.Screens().StartLevel(started.Callback());
  EXPECT_EQ(started.count, 1);
  EXPECT_FALSE(s.Active("Prompt"));
  EXPECT_FALSE(s.Active("Results"));
  EXPECT_EQ(s.Input().BeginTouch().Size(), listeners) << "nothing waits for a tap";
  s.Screens().StartLevel(Script::UI::Click());  // no callback: nothing to run
  EXPECT_EQ(started.count, 1);
}

TEST(ResultsScreen, ShowsTheRewardAndCountsTheTotalUpOverOneSecond) {
  ScreensWorld s;
  s.AwaitBuild();
  Clicks& left = s.World().CreateWith<Clicks>("left");
  s.Screens().ShowResults(7, 1, 3, left.Callback());

  EXPECT_TRUE(s.Active("Results"));
  EXPECT_FALSE(s.Active("Complete"));
  EXPECT_FALSE(s.Active("Failed"));
  EXPECT_EQ(s.TextOf("Reward"), "3");
  EXPECT_EQ(s.TextOf("Calc"), "1 X 3  =  ");
  EXPECT_EQ(s.TextOf("Headline"), "Level 1 completed");
  EXPECT_EQ(s.GetLevel().Coins(), 3);
  EXPECT_EQ(s.TextOf("Total"), "total from the scene") << "the count starts on the next frame";

  const CountSeen seen = WatchCount(s, 1.5);
  EXPECT_EQ(seen.values, (Values{"0", "1", "2", "3"}));
  // 3 x EaseOutQuart(t) passes 2.5 at t = 0.361.
  EXPECT_GT(seen.lastValueFrom, 0.34);
  EXPECT_LT(seen.lastValueFrom, 0.38);
  EXPECT_EQ(left.count, 0);
}

TEST(ResultsScreen, AWinAsLevelReportsItRewardsNothing) {
  ScreensWorld s;
  s.AwaitBuild();
  s.Screens().ShowResults(0, 1, 3, Script::UI::Click());
  WatchCount(s, 1.0);
  ASSERT_EQ(s.TextOf("Total"), "3");

  s.GetLevel().LevelComplete(0);
  EXPECT_EQ(s.TextOf("Reward"), "0");
  EXPECT_EQ(s.TextOf("Calc"), "1 X 0  =  ");
  EXPECT_EQ(s.TextOf("Headline"), "Level 1 completed");
  EXPECT_EQ(s.GetLevel().Coins(), 3);
  EXPECT_EQ(WatchCount(s, 1.2).values, Values{"3"});
}

TEST(CoinCount, StartsFromWhatIsShownAndTakesItsFirstFrameWhole) {
  {
    SCOPED_TRACE("a new count while one runs starts from the value on screen");
    ScreensWorld s;
    s.AwaitBuild();
    s.Screens().ShowResults(0, 1, 3, Script::UI::Click());
    // The third frame computes at clock 0.117: 3 x EaseOutQuart(0.117) = 1.17.
    s.World().StepEach({TestWorld::kFrame, 0.1, 0.05});
    const std::string shown = s.TextOf("Total");
    ASSERT_EQ(shown, "1");
    s.Screens().ShowResults(0, 1, 3, Script::UI::Click());
    EXPECT_EQ(s.GetLevel().Coins(), 6);
    const CountSeen seen = WatchCount(s, 1.1);
    EXPECT_EQ(seen.values.front(), "1");
    EXPECT_EQ(seen.values.back(), "6");
  }
  {
    SCOPED_TRACE("a first frame of a second or more leaves the old total until the next count");
    ScreensWorld s;
    s.AwaitBuild();
    s.Screens().ShowResults(0, 1, 3, Script::UI::Click());
    EXPECT_EQ(WatchCount(s, 3.0, 1.0).values, Values{"0"});
    s.Screens().ShowResults(0, 1, 0, Script::UI::Click());
    EXPECT_EQ(WatchCount(s, 1.0).values.back(), "3");
  }
}

TEST(FailureScreen, NamesTheLevelAndShowsItsBlockTwoSecondsLater) {
  ScreensWorld s;
  s.Start();
  s.Screens().ShowResults(0, 1, 2, Script::UI::Click());
  WatchCount(s, 1.0);
  s.Tap();  // leaves that screen; its callback was empty
  s.WinAndLeave();
  s.AwaitBuild();
  s.WinAndLeave();
  s.AwaitBuild();
  ASSERT_EQ(s.GetLevel().CurrentLevel(), 2);
  s.World().StepSeconds(2.0);  // the last results screen's block has come up meanwhile
  const std::string reward = s.TextOf("Reward"), calc = s.TextOf("Calc");

  s.GetLevel().LevelFailed();
  EXPECT_TRUE(s.Active("Results"));
  EXPECT_FALSE(s.Active("Failed"));
  EXPECT_FALSE(s.Active("Complete"));
  EXPECT_EQ(s.TextOf("Headline"), "Level 3 failed");
  s.World().StepSeconds(1.95);
  EXPECT_FALSE(s.Active("Failed"));
  s.World().StepSeconds(0.1);
  EXPECT_TRUE(s.Active("Failed"));
  EXPECT_FALSE(s.Active("Complete"));
  EXPECT_EQ(s.TextOf("Reward"), reward);
  EXPECT_EQ(s.TextOf("Calc"), calc);
  EXPECT_EQ(s.TextOf("Total"), "2");
  EXPECT_EQ(s.GetLevel().Coins(), 2);
}

// The tap is taken at once; the outcome block still appears at 2 s, and the next end
// screen hides it again.
TEST(EndScreens, ATapDuringTheFirstTwoSecondsLeavesAtOnce) {
  ScreensWorld s;
  s.Start();
  Clicks& left = s.World().CreateWith<Clicks>("left");
  s.Screens().ShowResults(0, 1, 0, left.Callback());
  s.World().StepSeconds(0.5);
  s.World().Pointer().TouchDown(0, {100, 100});
  s.World().Step();
  EXPECT_EQ(left.count, 1) << "in the frame of the tap";
  s.World().Pointer().TouchUp(0);
  EXPECT_FALSE(s.Active("Complete"));
  s.World().StepSeconds(1.6);
  EXPECT_TRUE(s.Active("Complete"));

  s.Screens().ShowFail(Script::UI::Click());
  EXPECT_FALSE(s.Active("Complete"));
}

// Once the next level's start has taken the panel down, a block still due is skipped:
// it comes up neither on the hidden panel nor on the next end screen.
TEST(EndScreens, ABlockDueAfterItsPanelIsGoneIsSkipped) {
  ScreensWorld s;
  s.Start();
  Clicks& left = s.World().CreateWith<Clicks>("left");
  s.Screens().ShowResults(0, 1, 0, left.Callback());
  s.World().StepSeconds(0.5);
  s.Tap();
  ASSERT_EQ(left.count, 1);
  s.Screens().StartLevel(Script::UI::Click());  // the next field's start-up
  EXPECT_FALSE(s.Active("Results"));
  s.World().StepSeconds(1.0);
  s.Screens().ShowFail(Script::UI::Click());  // the next end screen, before the first block was due
  s.World().StepSeconds(0.7);                 // the first block's 2 s pass
  EXPECT_FALSE(s.Active("Complete"));
  s.World().StepSeconds(1.5);
  EXPECT_TRUE(s.Active("Failed"));
  EXPECT_FALSE(s.Active("Complete"));
}

TEST(EndScreens, ASecondTapDoesNothing) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "results" : "failure");
    ScreensWorld s;
    s.Start();
    Clicks& left = s.World().CreateWith<Clicks>("left");
    const std::size_t listeners = s.Input().BeginTouch().Size();
    if (won)
      s.Screens().ShowResults(0, 1, 0, left.Callback());
    else
      s.Screens().ShowFail(left.Callback());
    EXPECT_EQ(s.Input().BeginTouch().Size(), listeners + 1);
    s.Tap();
    s.Tap();
    EXPECT_EQ(left.count, 1);
    EXPECT_EQ(s.Input().BeginTouch().Size(), listeners);
    EXPECT_TRUE(s.Active("Results")) << "the panel waits for the next level's start";
  }
}

TEST(BigCounter, SetTextShowsTheCountSizedForTheGameCamerasProjection) {
  struct Case {
    int customCamera;  // -1: the perspective starting camera
    float scale;
  };
  for (const Case c : {Case{-1, 0.1f}, Case{0, 1.0f}}) {
    SCOPED_TRACE(c.customCamera);
    ScreensWorld s;
    engine::SceneObject& text = s.Object("Count");
    EXPECT_FALSE(text.ActiveSelf()) << "hidden at creation";
    if (c.customCamera >= 0) CameraMan::Instance()->SetCamera(c.customCamera);

    Script::BigCounter::Instance()->SetText("5");
    const engine::Vec3 scale = s.Object("BigCounter").GetTransform().LocalScale();
    EXPECT_EQ(scale, engine::Vec3(c.scale));
    EXPECT_TRUE(text.ActiveSelf());
    EXPECT_EQ(text.GetComponent<engine::TextMesh>()->GetText(), "5");
    EXPECT_EQ(s.Object("BigCounter").GetComponent<engine::Animator>()->TriggerCount("Count"), 1);
    s.World().Step(1, 0.2);
    EXPECT_EQ(text.GetTransform().LocalScale(), engine::Vec3(2.0f)) << "the scene's Count clip plays";
  }
}

}  // namespace
