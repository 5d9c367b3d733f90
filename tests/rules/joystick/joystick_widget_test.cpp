#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rules/joystick/InputManager.h"
#include "rules/joystick/JoystickWidget.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A 1080 x 1920 screen at the canvas's reference size (one unit a pixel), a base of
// 400 (radius 200) and a knob of 200 (handlerRadius 100 = half the radius), as a level
// start leaves it: Init, then Reset.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    world.GetEngine().Screen() = {1080, 1920};
    world.Pointer().SetTouchSupported(true);
    world.CreateWith<InputManager>("Input");
    canvas = &world.CreateWith<engine::Canvas>("Canvas");
    engine::SceneObject& base = world.Create("Joystick", &canvas->Object());
    engine::Image& body = base.AddComponent<engine::Image>();
    body.GetRectTransform()->SetSizeDelta(Vec2(400, 400));
    knob = &world.Create("Knob", &base);
    knob->AddComponent<engine::Image>().GetRectTransform()->SetSizeDelta(Vec2(200, 200));
    joystick = &base.AddComponent<JoystickWidget>();
    joystick->SetBody(&body);
    joystick->SetHandler(knob);
    LevelStart();
  }
  void LevelStart() {
    joystick->Init();
    joystick->Reset();
  }
  Vec2 BaseCentre() const { return Vec2(joystick->GetTransform().Position()); }
  Vec2 KnobCentre() const { return Vec2(knob->GetTransform().Position()); }
  bool Shown() const { return joystick->Object().ActiveSelf(); }
  void Drag(Vec2 from, Vec2 to) {
    world.Pointer().TouchDown(0, from);
    world.Step();
    world.Pointer().TouchMove(0, to);
    world.Step(6);
  }

  testing_support::TestWorld world;
  engine::Canvas* canvas = nullptr;
  engine::SceneObject* knob = nullptr;
  JoystickWidget* joystick = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(JoystickTest, InitMeasuresTheGraphicsOnTheCanvas) {
  EXPECT_FLOAT_EQ(joystick->radius, 200.0f);
  EXPECT_FLOAT_EQ(joystick->handlerRadius, 100.0f);
  EXPECT_FALSE(Shown());
  // On a half-size screen the canvas scale halves both.
  world.GetEngine().Screen() = {540, 960};
  world.Step();
  LevelStart();
  EXPECT_FLOAT_EQ(joystick->radius, 100.0f);
  EXPECT_FLOAT_EQ(joystick->handlerRadius, 50.0f);
}

TEST_F(JoystickTest, DragsGiveTheSteeringValue) {
  struct Case {
    const char* name;
    Vec2 from, to;
    Vec2 base;  // where the base centre ends
    Vec2 delta;
  };
  const Vec2 edge = Vec2(200, 300) / std::sqrt(200.0f * 200.0f + 300.0f * 300.0f);
  const Case cases[] = {
      {"touch without movement", {500, 800}, {500, 800}, {500, 800}, {0, 0}},
      {"30 % of the radius right", {500, 800}, {560, 800}, {500, 800}, {0.3f, 0}},
      {"twice the radius right: the base follows", {500, 800}, {900, 800}, {700, 800}, {0.5f, 0}},
      {"twice the radius up: the base stays", {500, 800}, {500, 1200}, {500, 800}, {0, 0.5f}},
      {"towards the right edge: the base stops at width - radius",
       {870, 800},
       {1070, 1100},
       {880, 1100 - 200 * edge.y},
       edge * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(c.from, c.to);
    EXPECT_TRUE(Shown());
    ExpectNear(BaseCentre(), c.base, "base");
    ExpectNear(joystick->Delta(), c.delta, "delta");
    EXPECT_LE(glm::length(joystick->Delta()), 1.0f - joystick->handlerRadius / joystick->radius + 1e-5f);
    // Release: hidden and centred in the same frame.
    world.Pointer().TouchUp(0);
    world.Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(joystick->Delta(), Vec2(0.0f));
  }
}

TEST_F(JoystickTest, TheKnobGlidesTowardsTheFingerAndStopsShortOfIt) {
  world.Pointer().TouchDown(0, Vec2(500, 800));
  world.Step();
  ExpectNear(KnobCentre(), Vec2(500, 800), "placed under the finger");
  world.Pointer().TouchMove(0, Vec2(560, 800));
  world.Step(10);
  // A 0.05 s glide placed before its clock advances: at 1/60 s frames its last
  // placement is two thirds of the way; the next drag carries on from there.
  ExpectNear(KnobCentre(), Vec2(540, 800), "two thirds of the way");
  world.Pointer().TouchMove(0, Vec2(540, 800));
  world.Step(10);
  ExpectNear(KnobCentre(), Vec2(540, 800), "from where it stood");
  ExpectNear(joystick->Delta(), Vec2(0.2f, 0), "the target, not the graphic, steers");
}

TEST_F(JoystickTest, DisabledItIgnoresTouchesButStillHidesOnRelease) {
  Drag(Vec2(500, 800), Vec2(560, 800));
  joystick->Disable();
  world.Pointer().TouchMove(0, Vec2(500, 900));
  world.Step(3);
  ExpectNear(joystick->Delta(), Vec2(0.3f, 0), "moves are ignored");
  world.Pointer().TouchUp(0);
  world.Step();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(joystick->Delta(), Vec2(0.0f));

  world.Pointer().TouchDown(0, Vec2(300, 300));
  world.Step();
  EXPECT_FALSE(Shown()) << "a new touch does not show it";
  world.Pointer().TouchUp(0);
  world.Step();
  // The next level start arms it again.
  LevelStart();
  Drag(Vec2(300, 300), Vec2(300, 360));
  EXPECT_TRUE(Shown());
  ExpectNear(joystick->Delta(), Vec2(0, 0.3f), "armed again");
}

TEST_F(JoystickTest, EveryLevelStartLeavesOneRegistrationOfEachHandler) {
  InputManager& input = *InputManager::Instance();
  for (int level = 0; level < 3; ++level) LevelStart();
  EXPECT_EQ(input.BeginTouch().Size(), 1u);
  EXPECT_EQ(input.TouchMove().Size(), 1u);
  EXPECT_EQ(input.EndTouch().Size(), 1u);
  // A scene control that emptied the lists is undone by the next level start.
  input.ResetListeners();
  LevelStart();
  EXPECT_EQ(input.BeginTouch().Size(), 1u);
  Drag(Vec2(500, 800), Vec2(560, 800));
  ExpectNear(joystick->Delta(), Vec2(0.3f, 0), "listening again");
}

TEST(JoystickUnarmed, DeltaIsZeroBeforeInit) {
  testing_support::TestWorld world;
  JoystickWidget& joystick = world.CreateWith<JoystickWidget>("Joystick");
  joystick.Enable();  // armed by hand, never measured: radius 0
  joystick.TouchBegin(Vec2(10, 10), nullptr);
  joystick.TouchMove(Vec2(50, 10), Vec2(40, 0), nullptr);
  EXPECT_EQ(joystick.Delta(), Vec2(0.0f));
}

}  // namespace
