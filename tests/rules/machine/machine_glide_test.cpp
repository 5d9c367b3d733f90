// The machine's run-ahead offset glides towards the joystick's target at rate 15 per
// second, the factor dt x 15 unclamped: past 1/15 s a frame it overshoots and swings
// back, and at every frame time the game accepts (up to 0.1 s) it stays bounded and
// settles on its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RunFixture.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/machine/Machine.h"

namespace {

using run_fixture::RunFixture;

struct Glide {
  float target;
  float first;    // the offset after the first frame of dt
  float largest;  // the largest offset on the way
  float last;     // after 2 s of game time
};

// The stick pushed up from rest, then frames of dt.
Glide GlideAt(double dt) {
  RunFixture run(R"({ "Length": 200, "_values": [4], "SkipRows": 4 })");
  Field& field = run.WaitForField();
  field.Play();
  run.Hold({0.0f, 1.0f});
  run.Step(2);  // the knob settles
  Machine& machine = run.TheMachine();
  const float rowsAhead = std::clamp(JoystickWidget::Instance()->Delta().y * 4.0f, -3.0f, 5.0f);
  EXPECT_GT(rowsAhead, 1.0f);
  Glide glide{rowsAhead * machine._blockSize.z, 0.0f, 0.0f, 0.0f};
  const float start = machine._machineDelta.z;
  const int frames = static_cast<int>(std::ceil(2.0 / dt));
  for (int frame = 0; frame < frames; ++frame) {
    run.Session().Step(dt);
    const float offset = machine._machineDelta.z;
    if (frame == 0) {
      // One step of the rule from where it stood.
      EXPECT_NEAR(offset, start + (glide.target - start) * static_cast<float>(dt * 15.0), 1e-4f);
      glide.first = offset;
    }
    glide.largest = std::max(glide.largest, offset);
  }
  glide.last = machine._machineDelta.z;
  return glide;
}

TEST(MachineGlide, AtTheLongestFrameTimeTheOffsetOvershootsAndSwingsBack) {
  const Glide glide = GlideAt(0.1);
  // A factor of 1.5: past the target on the first frame, by at most half the way.
  EXPECT_GT(glide.first, glide.target);
  EXPECT_LE(glide.largest, glide.target * 1.5f + 1e-3f);
  EXPECT_NEAR(glide.last, glide.target, 1e-3f);
}

TEST(MachineGlide, AtEveryAcceptedFrameTimeTheOffsetStaysBoundedAndSettles) {
  for (const double dt : {1.0 / 240.0, 1.0 / 60.0, 1.0 / 30.0, 1.0 / 15.0, 0.085, 0.1}) {
    SCOPED_TRACE(dt);
    const Glide glide = GlideAt(dt);
    if (dt <= 1.0 / 15.0 + 1e-9) {
      EXPECT_LE(glide.largest, glide.target + 1e-4f);  // a factor of 1 or less: no overshoot
    } else {
      EXPECT_GT(glide.largest, glide.target);
    }
    EXPECT_LE(glide.largest, glide.target * 1.5f + 1e-3f);
    EXPECT_NEAR(glide.last, glide.target, 1e-3f);
  }
}

}  // namespace
