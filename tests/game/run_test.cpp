// The run through input events: taps, the held joystick, the machine, the caret, food
// and the chase car on probe levels laid over the shipped field.
#include <gtest/gtest.h>

#include <vector>

#include "RunFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "rules/field/Burger.h"
#include "rules/field/Car.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/level/UI.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Caret.h"

namespace {

using engine::Vec2;
using run_fixture::RunFixture;

// Blobs stacked in a cell, bottom first.
std::vector<int> StackAt(Field& field, Vec2 cell) {
  std::vector<int> levels;
  const engine::Vec3 at = field.BlockWorldPosition(cell);
  for (const engine::Transform* child : field.GetTransform().Children()) {
    const Blob* blob = child->Object().GetComponent<Blob>();
    if (blob == nullptr || child->Object().IsBeingDestroyed()) continue;
    const engine::Vec3 p = blob->_targetPos;
    if (std::abs(p.x - at.x) < 0.01f && std::abs(p.z - at.z) < 0.01f) levels.push_back(blob->level);
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

int CountNamed(engine::Scene& scene, const std::string& name) {
  int n = 0;
  for (engine::SceneObject* object = scene.Find(name); object != nullptr;) {
    ++n;
    object->SetName(name + " (counted)");
    object = scene.Find(name);
  }
  return n;
}

std::string Headline() {
  // The panel's headline, as the player reads it.
  engine::SceneObject* text = engine::Engine::Current().GetScene().Find("Headline");
  auto* t = text != nullptr ? text->GetComponent<engine::Text>() : nullptr;
  return t != nullptr ? t->GetText() : "";
}

TEST(Run, CentreHolesFilledWithTheJoystickAtRestWinTheLevel) {
  RunFixture run(run_fixture::kShortRoadWon);
  Field& field = run.WaitForField();
  EXPECT_EQ(field.HolesTotal(), 2);
  run.Step(30);
  EXPECT_EQ(field.State(), Field::MyState::idle);  // the start prompt waits
  run.Tap();
  EXPECT_EQ(field.State(), Field::MyState::go);
  run.RunToFinish();
  EXPECT_EQ(field.HolesFilled(), 2);
  EXPECT_EQ(field.State(), Field::MyState::finishCrossed);
  EXPECT_EQ(run.TheMachine().State(), Machine::MachineState::stop);
  run.Step(61);  // the results come a second later
  EXPECT_EQ(Headline(), "Level 1 completed");
  EXPECT_TRUE(Script::UI::Instance()->WaitsForTap());
}

TEST(Run, HalfTheHolesIsNotEnough) {
  RunFixture run(run_fixture::kShortRoadLost);
  Field& field = run.WaitForField();
  const engine::Ref<Field> first(&field);
  run.Tap();
  run.RunToFinish();
  EXPECT_EQ(field.HolesFilled(), 1);
  EXPECT_FLOAT_EQ(field.Progress(), 0.5f);
  run.Step(61);
  EXPECT_EQ(Headline(), "Level 1 failed");
  // The tap replays the same level: index 0 again, with its prompt, on a new field
  // (the allocator may well put it where the old one was, so liveness tells them apart).
  run.Step(130);
  run.Tap();
  run.WaitForField();
  EXPECT_FALSE(first);
  EXPECT_EQ(Level::Instance()->CurrentLevel(), 0);
}

TEST(Run, ProgressAtTheFinishDecidesTheOutcome) {
  struct Case {
    int filled;
    int eaten;
    bool won;
  };
  // Ten centre holes, none of which the dropper (held over the right edge) reaches.
  for (const Case c : {Case{6, 0, true}, Case{6, 1, true}, Case{5, 0, false}, Case{6, 6, false}}) {
    RunFixture run(R"({ "Length": 21, "_values": [4], "SkipRows": 2 })");
    Field& field = run.WaitForField();
    ASSERT_EQ(field.HolesTotal(), 10);
    run.Tap();
    run.Hold({0.6f, 0.0f});
    for (int i = 0; i < c.filled; ++i) field.OnHoleFilled();
    for (int i = 0; i < c.eaten; ++i) field.FoodCollision(run.Session().GetEngine().GetScene().CreateObject("meal"));
    run.RunToFinish();
    EXPECT_EQ(field.HolesFilled(), c.filled);
    run.Step(61);
    EXPECT_EQ(Headline(), c.won ? "Level 1 completed" : "Level 1 failed")
        << c.filled << " filled, " << c.eaten << " eaten, progress " << field.Progress();
  }
}

TEST(Run, AStackDropsFiveThenTheCompletingBlobThenNothing) {
  struct Case {
    int maxLevel;
    std::vector<int> finalStack;
    int filled;
  };
  for (const Case& c :
       {Case{5, {0, 1, 2, 3, 4, 5}, 1}, Case{4, {0, 1, 2, 3, 4}, 0}, Case{7, {0, 1, 2, 3, 4, 5, 6, 7}, 1}}) {
    RunFixture run(R"({ "Length": 4, "_values": [4], "SkipRows": 16, "MaxBlobLevel": )" + std::to_string(c.maxLevel) +
                   " }");
    Field& field = run.WaitForField();
    run.Tap();
    const Vec2 hole(0, 16);
    int guard = 0;
    while (field.GetObjectByGridPos(hole) == nullptr && ++guard < 600) run.Step();
    EXPECT_EQ(StackAt(field, hole), (std::vector<int>{0, 1, 2, 3, 4})) << "first frame, max " << c.maxLevel;
    EXPECT_EQ(run.Vibrations().Count(38), 1);
    EXPECT_EQ(field.HolesFilled(), 0);
    run.Step();
    if (c.maxLevel >= 5) {
      EXPECT_EQ(StackAt(field, hole).back(), 5) << "second frame, max " << c.maxLevel;
    }
    run.Step(20);
    EXPECT_EQ(StackAt(field, hole), c.finalStack) << "max " << c.maxLevel;
    EXPECT_EQ(field.HolesFilled(), c.filled) << "max " << c.maxLevel;
    EXPECT_EQ(run.Vibrations().Count(38), 1);
    // Every blob buzzes once as it lands.
    EXPECT_EQ(run.Vibrations().Count(40), static_cast<int>(c.finalStack.size()));
  }
}

TEST(Run, NothingDropsPastTheRoadsEndUntilTheCaretIsArmedAgain) {
  RunFixture run(run_fixture::kShortRoadWon);
  Field& field = run.WaitForField();
  run.Tap();
  Machine& machine = run.TheMachine();
  machine.Stop();  // hold the grid position where the test puts it
  machine._cx = 0;
  machine._cy = field.Length;
  run.Step(2);
  Caret& caret = *machine._caret;
  EXPECT_EQ(caret._tDrop, 2.0f);
  machine._cy = 16;  // back over an open hole
  run.Step(3);
  EXPECT_TRUE(StackAt(field, {0, 16}).empty());
  caret.Init(machine);
  run.Step();
  EXPECT_EQ(StackAt(field, {0, 16}).size(), 5u);
}

TEST(Run, ABurgerIsEatenInTheDroppersOrTheCentreColumnAndPassesElsewhere) {
  struct Case {
    float deflection;  // where the dropper is held
    std::vector<int> burgerColumns;
    int eaten;
  };
  const Case cases[] = {
      {0.0f, {0}, 1},    // the dropper and the character both stand in the centre
      {0.0f, {1}, 0},    // next column over: flies past
      {0.55f, {2}, 1},   // under the dropper at the right edge
      {0.55f, {-1}, 0},  // the other side of the leaning character: flies past
      // Leaning hard right, his hat is drawn meeting the burger in the next column:
      // what touches him eats (food_contact_test has the drawn contact itself).
      {0.55f, {1}, 1},
  };
  for (const Case& c : cases) {
    RunFixture run(R"({ "Length": 60, "_values": [0], "SkipRows": 4 })");
    Field& field = run.WaitForField();
    run.Tap();
    run.Hold({c.deflection, 0.0f});
    run.Step(30);
    const float sx = field.BlockSize().Size().x;
    const float sz = field.BlockSize().Size().z;
    std::vector<engine::Ref<Burger>> burgers;
    for (int column : c.burgerColumns) {
      Burger* burger = field.Spawns().Burger.Instantiate();
      burger->SetWorksite(field);
      burger->GetTransform().SetParent(&field.GetTransform(), true);
      burger->Init({sx * static_cast<float>(column), 6.0f, field.CurrentPosition().z + 20.0f * sz});
      burgers.emplace_back(burger);
    }
    run.Step(240);  // long enough to meet the machine and leave it behind
    EXPECT_FLOAT_EQ(field.ExtraWeight(), 0.2f * static_cast<float>(c.eaten))
        << "dropper at " << c.deflection << ", first burger in column " << c.burgerColumns.front();
    int flying = 0;
    for (auto& b : burgers) flying += b ? 1 : 0;
    EXPECT_EQ(flying, static_cast<int>(c.burgerColumns.size()) - c.eaten);
  }
}

TEST(Run, ListedBurgerRowsSpawnOncePerEntryWhileTheMachineIsOnThem) {
  RunFixture run(R"({ "Length": 8, "_values": [4], "SkipRows": 4, "_burgers": [0, 0, -3] })");
  Field& field = run.WaitForField();
  auto count = [&] {
    int n = 0;
    for (const engine::Transform* child : field.GetTransform().Children())
      n += child->Object().GetComponent<Burger>() != nullptr ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count(), 0);
  run.Step();  // before Play: row 0 is where the machine stands
  EXPECT_EQ(count(), 1);
  run.Step();
  EXPECT_EQ(count(), 2);
  run.Step(10);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(field.BurgerRows(), std::vector<std::int32_t>{-3});
}

TEST(Run, TheChaseCarPassesFullStacksAndStopsForGoodAtAnOpenCentreHole) {
  for (bool steerAway : {false, true}) {
    RunFixture run(R"({ "Length": 12, "_values": [4], "SkipRows": 8, "ChaseCarEnabled": true })");
    Field& field = run.WaitForField();
    Car* car = field.ChaseCar();
    ASSERT_NE(car, nullptr);
    run.Tap();
    if (steerAway) run.Hold({0.3f, 0.0f});
    run.RunToFinish();
    const float sz = field.BlockSize().Size().z;
    if (steerAway) {
      EXPECT_EQ(car->_mode, Car::Mode::idle);
      // It stands where it was when the hole came into the row ahead: short of row 16.
      EXPECT_LT(car->GetTransform().Position().z, 15.0f * sz);
      EXPECT_GT(car->GetTransform().Position().z, 13.0f * sz);
    } else {
      EXPECT_EQ(car->_mode, Car::Mode::chase);
      EXPECT_GT(car->GetTransform().Position().z, 24.0f * sz);
    }
  }
}

TEST(Run, LateCallbacksAfterTheFieldIsGoneAreHarmless) {
  // A tap straight onto the results screen, while the fifteen bursts are still due.
  RunFixture run(R"({ "Length": 8, "_values": [4], "SkipRows": 4, "ChaseCarEnabled": true })");
  Field& field = run.WaitForField();
  engine::Ref<Field> oldField(&field);
  run.Tap();
  run.RunToFinish();
  run.Step(61);
  ASSERT_TRUE(Script::UI::Instance()->WaitsForTap());
  run.Tap();  // next level: the old field goes three frame ends before the new one
  run.Step(10);
  EXPECT_FALSE(oldField);
  EXPECT_EQ(Level::Instance()->CurrentLevel(), 1);
  run.Step(240);  // the bursts still due went off at the old finish and burnt out
  EXPECT_EQ(CountNamed(run.Session().GetEngine().GetScene(), "SaluteLow"), 0);
  // The chase car of the new level is retargeting when its field is thrown away.
  Field& next = run.WaitForField();
  run.Step(70);
  ASSERT_NE(next.ChaseCar(), nullptr);
  Level::Instance()->StartLevel(1);
  run.Step(200);
  EXPECT_NE(run.CurrentField(), nullptr);
}

TEST(Machine, TheCaretsColumnIsTheFloorOfFourColumnsPerDeflection) {
  struct Case {
    float dx;
    int column;
  };
  for (const Case c : {Case{0.0f, 0}, Case{0.5f, 2}, Case{-0.5f, -2}, Case{-0.01f, -1}, Case{0.01f, 0}, Case{0.3f, 1},
                       Case{-0.3f, -2}, Case{0.9f, 2}, Case{-3.0f, -2}})
    EXPECT_EQ(Machine::ColumnForDeflection(c.dx), c.column) << "dx " << c.dx;
  EXPECT_EQ(Machine::RowUnderCaret(0.0f, 0.0f, 2.0f), 1);
  EXPECT_EQ(Machine::RowUnderCaret(1.99f, 0.0f, 2.0f), 1);
  EXPECT_EQ(Machine::RowUnderCaret(2.0f, 0.0f, 2.0f), 2);
  EXPECT_EQ(Machine::RowUnderCaret(2.0f, -6.0f, 2.0f), -1);
}

TEST(Machine, RightAfterTheStartThePositionIsRowZeroThenOne) {
  RunFixture run(run_fixture::kShortRoadWon);
  Field& field = run.WaitForField();
  Machine& machine = run.TheMachine();
  field.Play();
  EXPECT_EQ(field.State(), Field::MyState::go);
  EXPECT_EQ(machine.Position(), Vec2(0, 0));
  run.Step();
  EXPECT_EQ(machine.Position(), Vec2(0, 1));
}

}  // namespace
