// The machine's run-ahead offset glides towards the joystick's target and never passes
// it, at any frame time the game accepts.
#include <gtest/gtest.h>

#include <algorithm>

#include "RunFixture.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/machine/Machine.h"

namespace {

using run_fixture::RunFixture;

TEST(MachineGlide, TheRowOffsetNeverPassesItsTargetAtTheLongestFrameTime) {
  RunFixture run(R"({ "Length": 200, "_values": [4], "SkipRows": 4 })");
  Field& field = run.WaitForField();
  field.Play();
  run.Hold({0.0f, 1.0f});  // stick pushed up
  run.Step(2);             // the knob settles; the offset has begun to glide
  Machine& machine = run.TheMachine();
  const float rowsAhead = std::clamp(JoystickWidget::Instance()->Delta().y * 4.0f, -3.0f, 5.0f);
  ASSERT_GT(rowsAhead, 1.0f);
  const float target = rowsAhead * machine._blockSize.z;
  ASSERT_GT(target, 0.0f);
  float previous = machine._machineDelta.z;
  for (int frame = 0; frame < 20; ++frame) {
    run.Session().Step(0.1);
    const float offset = machine._machineDelta.z;
    EXPECT_LE(offset, target + 1e-4f) << "frame " << frame;
    EXPECT_GE(offset, previous - 1e-4f) << "frame " << frame;  // no swing back
    previous = offset;
  }
  EXPECT_NEAR(previous, target, 1e-3f);
}

}  // namespace
