// The game under rough hands: ten fingers at once, taps too quick for a frame, a
// finger anywhere on (or off) the screen every frame for a whole level, and taps in the
// very frame an end screen comes up. Only the first finger steers, no tap is lost, and
// every level still ends as its run says.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "RunFixture.h"
#include "ShippedPlay.h"
#include "rules/joystick/InputManager.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/UI.h"

namespace {

using engine::Vec2;
using run_fixture::RunFixture;
using shipped_play::ShippedPlay;

constexpr const char* kLongLevel = R"({ "Length": 60, "_values": [4], "SkipRows": 4 })";

Vec2 Middle(engine::Engine& engine) { return {engine.Screen().width * 0.5f, engine.Screen().height * 0.5f}; }

TEST(InputStorm, TenFingersAtOnceOnlyTheFirstSteers) {
  RunFixture run(kLongLevel);
  Field& field = run.WaitForField();
  field.Play();
  auto& pointer = run.Session().Pointer();
  engine::Engine& engine = run.Session().GetEngine();
  const Vec2 base = Middle(engine);
  // All ten come down in the same frame; finger 1 is the first in the device's list.
  for (int finger = 1; finger <= 10; ++finger) pointer.TouchDown(finger, base + Vec2(finger * 7.0f, finger * -5.0f));
  run.Step();
  const JoystickWidget& joystick = *JoystickWidget::Instance();
  const float radius = joystick.radius;
  ASSERT_GT(radius, 0.0f);
  const Vec2 downAt = base + Vec2(7.0f, -5.0f);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> anywhere(-2.0f, 2.0f);
  for (int frame = 0; frame < 240; ++frame) {
    // Finger 1 sweeps slowly inside the base; the nine others thrash about it.
    const Vec2 steer(0.3f * std::sin(frame * 0.05f), 0.0f);
    pointer.TouchMove(1, downAt + steer * radius);
    for (int finger = 2; finger <= 10; ++finger)
      pointer.TouchMove(finger, base + Vec2(anywhere(random), anywhere(random)) * radius);
    run.Step();
    ASSERT_NEAR(joystick.Delta().x, steer.x, 1e-3f) << "frame " << frame;
    ASSERT_NEAR(joystick.Delta().y, 0.0f, 1e-3f) << "frame " << frame;
  }
  // Held a column to the right while the others go on: the dropper takes that column
  // at the end of its glide.
  pointer.TouchMove(1, downAt + Vec2(0.3f, 0.0f) * radius);
  for (int frame = 0; frame < 30; ++frame) {
    for (int finger = 2; finger <= 10; ++finger)
      pointer.TouchMove(finger, base + Vec2(anywhere(random), anywhere(random)) * radius);
    run.Step();
  }
  EXPECT_NEAR(joystick.Delta().x, 0.3f, 1e-3f);
  EXPECT_EQ(run.TheMachine().Position().x, 1.0f);
  // All lift in one frame: one end, the joystick centred.
  for (int finger = 1; finger <= 10; ++finger) pointer.TouchUp(finger);
  run.Step();
  EXPECT_FALSE(InputManager::Instance()->Touch());
  EXPECT_EQ(joystick.Delta(), Vec2(0.0f));
}

TEST(InputStorm, ATapTooQuickForAFrameStillTapsTheScreens) {
  // Down and up between two frames, on a phone and with a mouse: the start prompt and
  // the results each take it.
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "finger" : "mouse");
    RunFixture run(run_fixture::kShortRoadWon);
    auto& pointer = run.Session().Pointer();
    pointer.SetTouchSupported(touch);
    Field& field = run.WaitForField();
    const Vec2 middle = Middle(run.Session().GetEngine());
    auto quickTap = [&] {
      if (touch) {
        pointer.TouchDown(5, middle);
        pointer.TouchUp(5);
      } else {
        pointer.MouseDown(middle);
        pointer.MouseUp();
      }
      run.Step();
      EXPECT_TRUE(InputManager::Instance()->Touch());  // it shows for this one frame
      run.Step();
      EXPECT_FALSE(InputManager::Instance()->Touch());
    };
    quickTap();
    EXPECT_EQ(field.State(), Field::MyState::go);
    run.RunToFinish();
    for (int i = 0; i < 200 && !Script::UI::Instance()->WaitsForTap(); ++i) run.Step();
    ASSERT_TRUE(Script::UI::Instance()->WaitsForTap());
    quickTap();
    EXPECT_FALSE(Script::UI::Instance()->WaitsForTap());
    run.WaitForField();
    EXPECT_EQ(Level::Instance()->CurrentLevel(), 1);
  }
}

TEST(InputStorm, AFingerAnywhereEveryFrameForAWholeLevel) {
  // The first shipped level, a finger at a random point every frame, down, moved or
  // lifted at random, some of it off the screen. The prompt is tapped by chance; the
  // run ends as its holes say, on the screen that says so.
  ShippedPlay play(3);
  ASSERT_TRUE(play.Booted());
  auto& pointer = play.Session().Pointer();
  pointer.SetTouchSupported(true);
  engine::Engine& engine = play.Session().GetEngine();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(-100.0f, engine.Screen().width + 100.0f);
  std::uniform_real_distribution<float> y(-100.0f, engine.Screen().height + 100.0f);
  std::uniform_int_distribution<int> what(0, 3);
  bool down = false;
  int frame = 0;
  for (; frame < 20000 && play.Outcomes().empty(); ++frame) {
    const Vec2 at(x(random), y(random));
    switch (what(random)) {
      case 0:
        pointer.TouchUp(1);
        down = false;
        break;
      case 1:
        pointer.TouchDown(1, at);
        down = true;
        break;
      default:
        if (down) pointer.TouchMove(1, at);
        break;
    }
    play.Frame(1.0 / 60.0, /*botPlays=*/false);
    const JoystickWidget& joystick = *JoystickWidget::Instance();
    const Vec2 d = joystick.Delta();
    ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y)) << "frame " << frame;
    ASSERT_LT(std::abs(d.x), 1.0f) << "frame " << frame;
    ASSERT_LT(std::abs(d.y), 1.0f) << "frame " << frame;
    if (Field* field = play.CurrentField(); field != nullptr && field->GetMachine() != nullptr) {
      const Vec2 cell = field->GetMachine()->Position();
      ASSERT_GE(cell.x, -2.0f) << "frame " << frame;
      ASSERT_LE(cell.x, 2.0f) << "frame " << frame;
    }
  }
  ASSERT_EQ(play.Outcomes().size(), 1u) << "after " << frame << " frames";
  // The screen that follows is checked by ShippedPlay; play on until it is left.
  pointer.TouchUp(1);
  for (int i = 0;
       i < 400 && play.CurrentField() != nullptr && play.CurrentField()->State() == Field::MyState::finishCrossed;
       ++i) {
    pointer.TouchDown(1, Middle(engine));
    play.Frame(1.0 / 60.0, false);
    pointer.TouchUp(1);
    play.Frame(1.0 / 60.0, false);
  }
  for (int i = 0; i < 10; ++i) play.Frame(1.0 / 60.0, false);
  ASSERT_NE(play.CurrentField(), nullptr);
  EXPECT_EQ(Level::Instance()->CurrentLevel(), play.Outcomes().front().won ? 1 : 0);
}

TEST(InputStorm, TapsInTheVeryFrameOfTheOutcome) {
  // A finger that comes down in the frame the finish is crossed and is held while the
  // end screen comes up began before the screen: it is no tap on it. Quick taps in
  // every other frame from the crossing on (a tap in every frame would be one long
  // touch): the first one after the screen is up leaves it, the rest build no second
  // level.
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "held from the crossing" : "a quick tap every frame");
    RunFixture run(run_fixture::kShortRoadWon);
    auto& pointer = run.Session().Pointer();
    run.WaitForField();
    run.Tap();
    run.RunToFinish();  // the frame of the crossing has run
    Script::UI& ui = *Script::UI::Instance();
    const Vec2 middle = Middle(run.Session().GetEngine());
    if (held) pointer.TouchDown(3, middle);
    int frames = 0;
    for (; !ui.ShowsEndScreen() && frames < 200; ++frames) {
      if (!held && frames % 2 == 0) {
        pointer.TouchDown(3, middle);
        pointer.TouchUp(3);
      }
      run.Step();
    }
    ASSERT_TRUE(ui.ShowsEndScreen());
    if (held) {
      run.Step(30);
      pointer.TouchUp(3);
      run.Step();
      EXPECT_TRUE(ui.WaitsForTap());
      EXPECT_EQ(Level::Instance()->CurrentLevel(), 0);
      run.Tap();
    } else {
      for (int i = 0; i < 6; ++i) {
        pointer.TouchDown(3, middle);
        pointer.TouchUp(3);
        run.Step(2);
        if (i == 0) {
          EXPECT_FALSE(ui.WaitsForTap()) << "left by the first tap it could take";
        }
      }
    }
    run.WaitForField();
    EXPECT_EQ(Level::Instance()->CurrentLevel(), 1);
    EXPECT_EQ(run.CurrentField()->State(), Field::MyState::go);
  }
}

}  // namespace
