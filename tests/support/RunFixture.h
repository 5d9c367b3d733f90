#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ContentFixtures.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/core/Log.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/Vibration.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/Level.h"
#include "rules/machine/Machine.h"
#include "shell/headless/GameSession.h"

namespace run_fixture {

// Two short probe roads. Driven straight down the centre with no steering, the machine
// fills every hole of the first (the level is won) and half the holes of the second
// (progress 0.5, not above one half: the level is lost).
inline constexpr const char* kShortRoadWon = R"({ "Length": 8, "_values": [4], "SkipRows": 4 })";
inline constexpr const char* kShortRoadLost = R"({ "Length": 8, "_values": [4, 16], "SkipRows": 4 })";

// The shipped game booted headless, with level01 replaced by a probe level written
// here ({"Length": ..., "_values": ...} laid over field_base). The probe has no Next,
// so every level plays it again. Vibrations are counted, the log captured.
class RunFixture {
 public:
  explicit RunFixture(const std::string& fieldValues, std::uint64_t seed = 1) {
    Tools::SingletonRecords::ResetAllForTests();
    Tools::Pauser::ResetIdsForTests();
    game::GameSession::Options options;
    options.content = content_fixtures::ShippedContent();
    options.seed = seed;
    options.replacedTemplates["level01"] =
        R"({ "extends": "field_base", "components": { "Field": )" + fieldValues + " } }";
    session_ = std::make_unique<game::GameSession>(options);
    std::string problems;
    // A failed boot stops the test here, with the content's problems as its one message.
    if (!session_->Boot(problems)) throw std::runtime_error("the game did not boot:\n" + problems);
    session_->Pointer().SetTouchSupported(true);
  }
  ~RunFixture() {
    session_.reset();
    Tools::SingletonRecords::ResetAllForTests();
  }

  game::GameSession& Session() { return *session_; }
  engine::CapturingLogSink& Log() { return log_; }
  engine::RecordingVibration& Vibrations() { return vibration_; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) session_->Step(1.0 / 60.0);
  }
  // Frames until the level's field exists (three frame ends after the start).
  Field& WaitForField() {
    for (int i = 0; i < 10 && CurrentField() == nullptr; ++i) Step();
    EXPECT_NE(CurrentField(), nullptr);
    return *CurrentField();
  }
  Field* CurrentField() { return Level::Instance()->Field(); }
  Machine& TheMachine() { return *CurrentField()->GetMachine(); }

  // A tap at the middle of the screen: down for one frame, up the next.
  void Tap() {
    session_->Pointer().TouchDown(1, ScreenMiddle());
    Step();
    session_->Pointer().TouchUp(1);
    Step();
  }
  // A finger down and held at the given offset from where it came down, in joystick
  // radii (the Delta it gives, while inside the base).
  void Hold(engine::Vec2 delta) {
    const float radius = JoystickWidget::Instance()->radius;
    if (!held_) {
      session_->Pointer().TouchDown(2, ScreenMiddle());
      held_ = true;
      Step();
    }
    session_->Pointer().TouchMove(2, ScreenMiddle() + delta * radius);
  }
  // The held finger lifts (for a frame).
  void Release() {
    if (!held_) return;
    session_->Pointer().TouchUp(2);
    held_ = false;
    Step();
  }
  // Steps until the field has judged the run, at most `frames` frames.
  void RunToFinish(int frames = 6000) {
    for (int i = 0; i < frames && CurrentField()->State() == Field::MyState::go; ++i) Step();
  }

 private:
  engine::Vec2 ScreenMiddle() {
    const engine::ScreenSize screen = session_->GetEngine().Screen();
    return {screen.width * 0.5f, screen.height * 0.5f};
  }

  engine::CapturingLogSink log_;
  engine::RecordingVibration vibration_;
  engine::ScopedServices services_{{nullptr, nullptr, nullptr, nullptr, &vibration_}};
  std::unique_ptr<game::GameSession> session_;
  bool held_ = false;
};

}  // namespace run_fixture
