// The road machine's steering through the joystick, on a long probe road: the lean,
// the column under the caret and its clamp, the row offset and its clamp, and what
// Idle, Stop and Init leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RunFixture.h"
#include "engine/scene/SceneObject.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/machine/Caret.h"
#include "rules/machine/Machine.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using run_fixture::RunFixture;

constexpr const char* kLongRoad = R"({ "Length": 200, "_values": [0], "SkipRows": 4 })";
constexpr float kPi = 3.14159265f;

// A run on the long road with the finger held at `delta` (in joystick radii) for
// `frames` frames.
struct SteeredRun {
  explicit SteeredRun(Vec2 delta, int frames = 60, bool knobOfNoSize = false) : run(kLongRoad) {
    run.WaitForField().Play();
    // The shipped knob keeps every deflection under 1 - knob / base radius (0.7); a knob
    // of no size lets the stick reach (almost) the full unit circle.
    if (knobOfNoSize) JoystickWidget::Instance()->handlerRadius = 0.0f;
    run.Hold(delta);
    run.Step(frames);
  }
  Machine& machine() { return run.TheMachine(); }
  RunFixture run;
};

// Which way and how far the machine's top leans: degrees towards +x.
float LeanDegrees(const Machine& machine) {
  const Vec3 up = machine.GetTransform().LocalRotation() * Vec3(0, 1, 0);
  return std::atan2(up.x, up.y) * 180.0f / kPi;
}

TEST(Steering, SidewaysTheMachineLeansAndTheCaretTakesTheClampedColumn) {
  struct Case {
    float dx;
    int column;          // the cell's column once the glide has ended
    float caretColumns;  // where the caret hangs, in columns right of its centre
  };
  const Case cases[] = {
      {0.0f, 0, 0.0f}, {0.3f, 1, 1.2f},    {-0.3f, -2, -1.2f}, {0.01f, 0, 0.04f},  {-0.01f, -1, -0.04f},
      {0.5f, 2, 2.0f}, {-0.5f, -2, -2.0f}, {0.6f, 2, 2.0f},    {-0.6f, -2, -2.0f},
  };
  for (const Case& c : cases) {
    SteeredRun steered({c.dx, 0.0f});
    Machine& machine = steered.machine();
    const float dx = JoystickWidget::Instance()->Delta().x;
    ASSERT_NEAR(dx, c.dx, 1e-4f);
    // The top leans 15 degrees per unit of deflection towards it, also past the clamp.
    EXPECT_NEAR(LeanDegrees(machine), 15.0f * c.dx, 0.01f) << "dx " << c.dx;
    EXPECT_EQ(machine.Position().x, static_cast<float>(c.column)) << "dx " << c.dx;
    // The caret glides along its arm (the parent's +z) to the clamped offset.
    const Caret* caret = machine._caret.Get();
    ASSERT_NE(caret, nullptr);
    const float along = caret->GetTransform().LocalPosition().z - machine._caretBasePos.z;
    EXPECT_NEAR(along, c.caretColumns * machine._blockSize.x, 0.02f) << "dx " << c.dx;
  }
}

TEST(Steering, TheColumnChangesOnlyAtTheEndOfEachGlide) {
  SteeredRun steered({0.0f, 0.0f}, 30);
  Machine& machine = steered.machine();
  // On to the end of a glide, so that the next one takes its whole 0.2 s.
  for (int i = 0; i < 15 && machine._t < 1.0f; ++i) steered.run.Step();
  ASSERT_GE(machine._t, 1.0f);
  steered.run.Hold({0.3f, 0.0f});
  std::vector<int> changedAt;
  float column = machine.Position().x;
  for (int frame = 1; frame <= 40; ++frame) {
    steered.run.Step();
    if (machine.Position().x != column) {
      changedAt.push_back(frame);
      EXPECT_GE(machine._t, 1.0f) << "the column changed in the middle of a glide, frame " << frame;
    }
    column = machine.Position().x;
  }
  // One change, to column 1, as that glide ends: 12 frames at 60 fps (13 if the timer's
  // float sum falls just short of 1).
  ASSERT_EQ(changedAt.size(), 1u);
  EXPECT_GE(changedAt.front(), 12);
  EXPECT_LE(changedAt.front(), 13);
  EXPECT_EQ(column, 1.0f);
}

TEST(Steering, UpAndDownTheRowOffsetSettlesWithinThreeRowsBehind) {
  struct Case {
    float dy;
    float rows;  // where the offset settles, rows ahead of the schedule
  };
  // Four rows per unit, at most three behind. (The five rows ahead the clamp allows
  // would need a deflection of 1.25, which no joystick gives.)
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 2.0f}, Case{0.9f, 3.6f}, Case{-0.5f, -2.0f}, Case{-0.6f, -2.4f},
                       Case{-0.75f, -3.0f}, Case{-0.9f, -3.0f}}) {
    SteeredRun steered({0.0f, c.dy}, 60, /*knobOfNoSize=*/true);
    Machine& machine = steered.machine();
    ASSERT_NEAR(JoystickWidget::Instance()->Delta().y, c.dy, 1e-4f);
    const float sz = machine._blockSize.z;
    EXPECT_NEAR(machine._machineDelta.z, c.rows * sz, 1e-3f) << "dy " << c.dy;
    // The machine stands at its schedule plus the offset, and the caret's row with it.
    EXPECT_NEAR(machine.GetTransform().Position().z, machine.Distance().z + machine._machineDelta.z, 1e-3f);
    EXPECT_EQ(machine.Position().y,
              static_cast<float>(Machine::RowUnderCaret(machine.Distance().z, machine._machineDelta.z, sz)));
    EXPECT_NEAR(LeanDegrees(machine), 0.0f, 1e-4f);  // up and down never lean
  }
}

TEST(Steering, TheRowOffsetClosesAQuarterOfTheGapEachSixtiethOfASecond) {
  SteeredRun steered({0.0f, 0.5f}, 1);
  Machine& machine = steered.machine();
  const float target = 2.0f * machine._blockSize.z;
  float gap = target - machine._machineDelta.z;
  for (int frame = 0; frame < 5; ++frame) {
    steered.run.Step();
    const float next = target - machine._machineDelta.z;
    ASSERT_GT(gap, 1e-3f);
    EXPECT_NEAR(next / gap, 0.75f, 1e-3f) << "frame " << frame;  // 1 - 15 x 1/60
    gap = next;
  }
}

TEST(Steering, IdleStandsTheMachineUprightAndStopsItsCaretStopLeavesTheLean) {
  for (bool idle : {true, false}) {
    SteeredRun steered({0.3f, -0.5f});
    Machine& machine = steered.machine();
    ASSERT_GT(LeanDegrees(machine), 4.0f);
    const engine::Quat base = machine._baseRotation;
    if (idle) {
      machine.Idle();
      EXPECT_EQ(machine.State(), Machine::MachineState::idle);
      EXPECT_NEAR(LeanDegrees(machine), 0.0f, 1e-4f);
      EXPECT_EQ(machine.GetTransform().LocalRotation(), base);
      EXPECT_FALSE(machine._caret->Active);
    } else {
      machine.Stop();
      EXPECT_EQ(machine.State(), Machine::MachineState::stop);
      EXPECT_NEAR(LeanDegrees(machine), 4.5f, 0.01f);
      EXPECT_TRUE(machine._caret->Active);
    }
    // Frozen either way: no distance, no lean, no offset change, whatever the stick does.
    const Vec3 distance = machine.Distance();
    const Vec3 offset = machine._machineDelta;
    const float lean = LeanDegrees(machine);
    steered.run.Hold({-0.5f, 0.5f});
    steered.run.Step(30);
    EXPECT_EQ(machine.Distance(), distance);
    EXPECT_EQ(machine._machineDelta, offset);
    EXPECT_EQ(LeanDegrees(machine), lean);
  }
}

TEST(Steering, InitPutsTheMachineBackAtTheStartAndKeepsItsOffset) {
  SteeredRun steered({0.0f, -0.5f});
  Machine& machine = steered.machine();
  machine.Idle();
  const Vec3 offset = machine._machineDelta;
  ASSERT_NEAR(offset.z, -2.0f * machine._blockSize.z, 1e-3f);
  ASSERT_GT(machine.Distance().z, 10.0f);
  machine.Init();
  EXPECT_EQ(machine.Distance(), Vec3(0.0f));
  EXPECT_EQ(machine._machineDelta, offset);
  const Vec3 at = machine.GetTransform().Position();
  EXPECT_NEAR(at.z, offset.z, 1e-4f);
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  EXPECT_EQ(machine.State(), Machine::MachineState::idle);  // Init does not start it
  steered.run.Step(5);
  EXPECT_EQ(machine.Distance(), Vec3(0.0f));
}

}  // namespace
