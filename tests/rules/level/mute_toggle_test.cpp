// The overlay's sound toggle on the shipped game: its tap mutes without starting the
// run, leaving a screen or moving the joystick, and the choice survives a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContentFixtures.h"
#include "TempDir.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/integrations/ThirdPartyIntegrations.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/Level.h"
#include "rules/level/UI.h"
#include "rules/sound/SoundSettings.h"
#include "shell/headless/GameSession.h"

namespace {

using engine::Vec2;

// One start of the game with its settings in dir and a recording sound output.
class Start {
 public:
  // The resets clear static state that outlives a session, so a second start in the same test
  // process begins like a fresh launch. What it shares with the start before is the settings
  // directory.
  explicit Start(const std::filesystem::path& dir) {
    Tools::SingletonRecords::ResetAllForTests();
    Tools::Pauser::ResetIdsForTests();
    Brenvik::ThirdPartyIntegrations::ResetForTests();
    game::GameSession::Options options;
    options.content = content_fixtures::ShippedContent();
    options.settingsDir = dir;
    session_ = std::make_unique<game::GameSession>(options);
    std::string problems;
    EXPECT_TRUE(session_->Boot(problems)) << problems;
    session_->Pointer().SetTouchSupported(true);
    Step(5);  // the first level's field and its prompt
  }
  // The session goes first, while the recording output and the installed services are still alive.
  // The singleton records are cleared after it has gone.
  ~Start() {
    session_.reset();
    Tools::SingletonRecords::ResetAllForTests();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) session_->Step(1.0 / 60.0);
  }
  // Finger down and finger up get a frame each, so the session sees the press before the release.
  // A tap therefore moves the game on by two frames.
  void TapAt(Vec2 at) {
    session_->Pointer().TouchDown(1, at);
    Step();
    session_->Pointer().TouchUp(1);
    Step();
  }
  // Corners 0 and 2 are diagonally opposite, so their average is the centre: (400, 800) and (500,
  // 900) would give (450, 850).
  Vec2 Toggle() {
    const auto corners =
        session_->GetEngine().GetScene().Find("MuteToggle")->GetComponent<engine::RectTransform>()->WorldCorners();
    return (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
  }
  Vec2 Middle() { return {270.0f, 480.0f}; }
  bool IconShowsOff() { return session_->GetEngine().GetScene().Find("Off")->ActiveSelf(); }
  Field& TheField() { return *Level::Instance()->Field(); }
  engine::RecordingAudio& Sound() { return sound_; }

 private:
  // The order of these members matters: they are built top to bottom and destroyed bottom to top.
  // The lambda hands out the address of sound_, so sound_ comes first, and the services are in
  // place before the constructor body creates the session.
  engine::RecordingAudio sound_;
  engine::ScopedServices installed_{[this] {
    engine::ServiceSet services;
    services.audio = &sound_;
    return services;
  }()};
  std::unique_ptr<game::GameSession> session_;
};

// Each block destroys its session before the next one starts on the same directory, so the mute
// state can only carry over through the saved settings.
TEST(MuteToggle, ItsTapMutesWithoutStartingTheRunAndSurvivesARestart) {
  testing_support::TempDir dir;
  {
    Start start(dir.Path());
    EXPECT_FALSE(engine::Services::Audio().Muted());
    EXPECT_FALSE(start.IconShowsOff());
    start.TapAt(start.Toggle());
    EXPECT_TRUE(engine::Services::Audio().Muted());
    EXPECT_TRUE(start.IconShowsOff());
    EXPECT_EQ(start.TheField().State(), Field::MyState::idle) << "the prompt still waits";
    EXPECT_TRUE(Script::UI::Instance()->WaitsForTap());
    EXPECT_EQ(start.Sound().Count("tap"), 0);
    start.TapAt(start.Middle());
    EXPECT_EQ(start.TheField().State(), Field::MyState::go);
    start.Step(30);
    // Sound is already off here, so this tap turns it on and the next one turns it off again. That
    // leaves muted as the choice the second start must find.
    start.TapAt(start.Toggle());  // during the run: the joystick never sees it
    EXPECT_EQ(JoystickWidget::Instance()->Delta(), Vec2(0.0f));
    start.TapAt(start.Toggle());
    EXPECT_TRUE(engine::Services::Audio().Muted());
  }
  {
    Start again(dir.Path());
    EXPECT_TRUE(engine::Services::Audio().Muted()) << "the saved choice";
    EXPECT_TRUE(again.IconShowsOff());
    again.TapAt(again.Toggle());
    EXPECT_FALSE(engine::Services::Audio().Muted());
    EXPECT_EQ(again.Sound().Count("tap"), 1) << "coming back on, the tap is heard";
  }
  {
    Start third(dir.Path());
    EXPECT_FALSE(engine::Services::Audio().Muted());
  }
}

TEST(MuteToggle, ASavedValueThatIsNotOneReadsAsSoundOn) {
  for (const char* saved : {"0", "", "yes", "true", "1 "}) {
    engine::RecordingAudio audio;
    engine::MemorySettingsStore settings;
    engine::ServiceSet services;
    services.audio = &audio;
    services.settings = &settings;
    engine::ScopedServices installed(services);
    engine::Services::Settings().SetString(SoundSettings::kMutedKey, saved);
    // Muted beforehand, so ApplySaved has to turn the sound on itself; if it left the output
    // alone, the check would fail.
    audio.SetMuted(true);
    SoundSettings::ApplySaved();
    EXPECT_FALSE(audio.Muted()) << '"' << saved << '"';
  }
}

}  // namespace
