// The run's HUD on the shipped overlay: hidden on the prompt and the end screens,
// the level number and the way to the finish during the run.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/level/RunHud.h"

namespace {

using run_fixture::RunFixture;

// Looks its objects up by name on each call, so one Hud stays usable across levels. Shown reads
// the first child of the Hud object, not that object itself, and is false if a parent is inactive.
// Fill is the bar's right anchor, a fraction of its parent's width.
struct Hud {
  engine::Scene& scene;
  bool Shown() { return scene.Find("Hud")->GetTransform().Children().front()->Object().ActiveInHierarchy(); }
  std::string Level() { return scene.Find("LevelNumber")->GetComponent<engine::Text>()->GetText(); }
  float Fill() { return scene.Find("Fill")->GetComponent<engine::RectTransform>()->AnchorMax().x; }
};

TEST(RunHud, ShowsTheLevelAndTheWayToTheFinishDuringTheRunOnly) {
  RunFixture run(R"({ "Length": 40, "_values": [4], "SkipRows": 4 })");
  Hud hud{run.Session().GetEngine().GetScene()};
  run.WaitForField();
  run.Step(2);
  EXPECT_FALSE(hud.Shown()) << "the start prompt";
  run.Tap();
  run.Step();
  EXPECT_TRUE(hud.Shown());
  EXPECT_EQ(hud.Level(), "Level 1");
  const float early = hud.Fill();
  EXPECT_LT(early, 0.1f);
  run.Step(60);
  EXPECT_GT(hud.Fill(), early);
  run.RunToFinish();
  run.Step();
  EXPECT_FLOAT_EQ(hud.Fill(), 1.0f);
  EXPECT_TRUE(hud.Shown()) << "until the end screen";
  run.Step(61);
  EXPECT_FALSE(hud.Shown()) << "the results screen";
  run.Tap();
  // No tap follows this wait, so the HUD can only show if the second level starts its run by
  // itself.
  run.WaitForField();
  run.Step(4);
  EXPECT_TRUE(hud.Shown()) << "the next level starts at once";
  EXPECT_EQ(hud.Level(), "Level 2");
}

// The cases fit distance / (block * (length - 2)), held between 0 and 1: 10 / (2 * 10) is 0.5, and
// 25 / 20 is cut to 1. A length of 2 or a block of 0 would make the divisor zero; the result is
// then 1, as it is for a NaN distance.
TEST(RunHud, WayToFinishRunsFromStartToTheSecondLastRow) {
  struct Case {
    float distance, block;
    int length;
    float way;
  };
  for (const Case& c : {Case{0.0f, 2.0f, 12, 0.0f}, Case{10.0f, 2.0f, 12, 0.5f}, Case{20.0f, 2.0f, 12, 1.0f},
                        Case{25.0f, 2.0f, 12, 1.0f}, Case{-3.0f, 2.0f, 12, 0.0f}, Case{1.0f, 2.0f, 2, 1.0f},
                        Case{1.0f, 0.0f, 12, 1.0f}, Case{std::nanf(""), 2.0f, 12, 1.0f}})
    EXPECT_FLOAT_EQ(RunHud::WayToFinish(c.distance, c.block, c.length), c.way)
        << c.distance << " " << c.block << " " << c.length;
}

}  // namespace
