// A level thrown away and built again while its timers are still due: the salute
// bursts, the chase car's re-targets and the end screens' 2 s blocks. Nothing may run on
// a dead object (the sanitizer build checks), and the next level must be judged and
// shown as its own run says.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "rules/field/Car.h"
#include "rules/level/UI.h"

namespace {

using engine::Vec2;
using run_fixture::RunFixture;

// A short level with a chase car and centre holes: played with the joystick at rest it
// is won, steered a column to the right it is lost.
constexpr const char* kShortLevel = R"({ "Length": 6, "_values": [4], "SkipRows": 2, "ChaseCarEnabled": true })";

engine::SceneObject& Named(const char* name) {
  engine::SceneObject* object = engine::Engine::Current().GetScene().Find(name);
  if (object == nullptr) throw std::runtime_error(std::string("no ") + name + " in the scene");
  return *object;
}

std::string Headline() {
  auto* text = Named("Headline").GetComponent<engine::Text>();
  return text != nullptr ? text->GetText() : "";
}

// One run of the level: started (a tap on the prompt of level index 0, at once on
// later ones), steered or not, to its end screen. Checks on every frame that neither
// end screen block is up while no panel is.
void PlayToPanel(RunFixture& run, bool win) {
  Field& field = run.WaitForField();
  if (field.State() == Field::MyState::idle) run.Tap();
  ASSERT_EQ(field.State(), Field::MyState::go);
  run.Hold({win ? 0.0f : 0.3f, 0.0f});
  for (int frame = 0; frame < 2000 && !Script::UI::Instance()->ShowsEndScreen(); ++frame) {
    ASSERT_FALSE(Named("Complete").ActiveSelf() || Named("Failed").ActiveSelf())
        << "an end screen block is up during the run, frame " << frame;
    run.Step();
  }
  ASSERT_TRUE(Script::UI::Instance()->ShowsEndScreen());
  EXPECT_NE(Headline().find(win ? "completed" : "failed"), std::string::npos) << Headline();
  run.Release();
}

TEST(LevelRebuild, AScreenLeftAtOnceKeepsItsTimersOffTheNextLevel) {
  // Won then lost (next level), lost then won (the same level again), won then won.
  for (const auto& [firstWon, secondWon] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    SCOPED_TRACE(std::string(firstWon ? "won" : "lost") + " then " + (secondWon ? "won" : "lost"));
    RunFixture run(kShortLevel);
    Field& first = run.WaitForField();
    ASSERT_GT(first.HolesTotal(), 0);
    ASSERT_NE(first.ChaseCar(), nullptr);
    engine::Ref<Field> firstField(&first);
    engine::Ref<Car> firstCar(first.ChaseCar());
    PlayToPanel(run, firstWon);
    // Tapped away in the first frame it takes a tap: the 2 s block, the chase car's
    // re-target and, after a win, the fifteen bursts are all still due.
    ASSERT_TRUE(Script::UI::Instance()->WaitsForTap());
    EXPECT_GE(Tools::Pauser::Instance()->PendingCount(), firstWon ? 16u : 1u);
    run.Tap();
    run.WaitForField();
    EXPECT_FALSE(firstField);
    EXPECT_FALSE(firstCar);
    EXPECT_EQ(Level::Instance()->CurrentLevel(), firstWon ? 1 : 0);

    PlayToPanel(run, secondWon);
    // This screen's own block shows 2 s after it, and only that one.
    engine::SceneObject& own = Named(secondWon ? "Complete" : "Failed");
    engine::SceneObject& other = Named(secondWon ? "Failed" : "Complete");
    int frames = 0;
    for (; frames < 200 && !own.ActiveSelf(); ++frames) run.Step();
    EXPECT_NEAR(frames, 120, 2);
    EXPECT_FALSE(other.ActiveSelf());
    run.Tap();
    run.WaitForField();
    EXPECT_EQ(Level::Instance()->CurrentLevel(), (firstWon ? 1 : 0) + (secondWon ? 1 : 0));
  }
}

TEST(LevelRebuild, ARestartInsideTheFinishDropsTheOldOutcome) {
  // The level is built again by a scene control between the crossing and the end
  // screen: the old field's outcome callback is due and must not fire for it.
  RunFixture run(kShortLevel);
  engine::Ref<Field> oldField(&run.WaitForField());
  run.Tap();
  run.RunToFinish();
  run.Step(10);
  ASSERT_FALSE(Script::UI::Instance()->ShowsEndScreen());
  Level::Instance()->StartLevel(0);
  // The old field stays the current one until it is gone, three frame ends later.
  for (int i = 0; i < 10 && oldField; ++i) run.Step();
  ASSERT_FALSE(oldField);
  Field& again = run.WaitForField();
  run.Step(80);  // past the old field's 1 s
  EXPECT_FALSE(Script::UI::Instance()->ShowsEndScreen());
  EXPECT_EQ(again.State(), Field::MyState::idle);  // level index 0: the prompt waits
  PlayToPanel(run, true);
}

}  // namespace
