#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "players/Bot.h"
#include "players/OutcomeWatcher.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/level/Level.h"
#include "rules/level/UI.h"
#include "shell/headless/GameSession.h"

namespace shipped_play {

// The shipped game (content/scene.json and its levels, or levels given as text in
// place of the shipped ones) played by the bot, one frame at a time at whatever frame
// times a test chooses. Besides the outcome of each finish it checks that the game
// then does what that outcome means: the results screen and the next level for a win,
// the failure screen and the same level again for a loss.
class ShippedPlay {
 public:
  explicit ShippedPlay(std::uint64_t seed = 1, std::map<std::string, std::string> replacedTemplates = {},
                       game::Bot::Options botOptions = {}) {
    Tools::SingletonRecords::ResetAllForTests();
    Tools::Pauser::ResetIdsForTests();
    shownLevel_ = engine::Log::MinLevel();
    engine::Log::SetMinLevel(engine::LogLevel::Warning);  // the run's per-frame lines
    session_ = std::make_unique<game::GameSession>(
        game::GameSession::Options{content_fixtures::ShippedContent(), {}, seed, std::move(replacedTemplates)});
    std::string problems;
    booted_ = session_->Boot(problems);
    EXPECT_TRUE(booted_) << problems;
    bot_ = std::make_unique<game::Bot>(session_->Pointer(), botOptions);
  }
  ~ShippedPlay() {
    bot_.reset();
    session_.reset();
    Tools::SingletonRecords::ResetAllForTests();
    engine::Log::SetMinLevel(shownLevel_);
  }

  game::GameSession& Session() { return *session_; }
  bool Booted() const { return booted_; }
  const std::vector<game::Outcome>& Outcomes() const { return outcomes_; }

  // One frame: the bot decides the pointer (unless told to keep off it), the game runs
  // dt, the outcome of a finish crossed in it is noted and what follows is checked.
  std::optional<game::Outcome> Frame(double dt, bool botPlays = true) {
    if (botPlays) bot_->BeforeFrame();
    session_->Step(dt);
    CheckWhatFollows();
    std::optional<game::Outcome> outcome = watcher_.AfterFrame();
    if (outcome) {
      outcomes_.push_back(*outcome);
      awaiting_ = outcome;
      awaitingLevelIndex_ = outcome->level - 1;
    }
    return outcome;
  }

  // Frames until `count` outcomes in all, at the frame times dtOf(frame) gives (at most
  // maxFrames frames).
  template <class FrameTime>
  void PlayOutcomes(std::size_t count, FrameTime dtOf, int maxFrames = 400000) {
    for (int frame = 0; frame < maxFrames && outcomes_.size() < count; ++frame) Frame(dtOf(frame));
  }

  Field* CurrentField() {
    Level* level = Level::Instance();
    return level != nullptr ? level->Field() : nullptr;
  }

  static std::string Headline() {
    engine::SceneObject* text = engine::Engine::Current().GetScene().Find("Headline");
    auto* t = text != nullptr ? text->GetComponent<engine::Text>() : nullptr;
    return t != nullptr ? t->GetText() : "";
  }

 private:
  // After an outcome: the end screen that shows must name it, and the level built after
  // the tap must be the next one for a win and the same one for a loss.
  void CheckWhatFollows() {
    if (!awaiting_) return;
    Script::UI* ui = Script::UI::Instance();
    if (ui != nullptr && ui->ShowsEndScreen() && !screenChecked_) {
      const std::string expected = awaiting_->won ? "completed" : "failed";
      EXPECT_NE(Headline().find(expected), std::string::npos)
          << "after " << awaiting_->ToJson() << " the panel reads '" << Headline() << "'";
      screenChecked_ = true;
    }
    Field* field = CurrentField();
    if (field != nullptr && field->State() == Field::MyState::finishCrossed) return;  // still the judged field
    if (field == nullptr) return;                                                     // the next one is being built
    EXPECT_TRUE(screenChecked_) << "no end screen after " << awaiting_->ToJson();
    EXPECT_EQ(Level::Instance()->CurrentLevel(), awaitingLevelIndex_ + (awaiting_->won ? 1 : 0))
        << "the level built after " << awaiting_->ToJson();
    awaiting_.reset();
    screenChecked_ = false;
  }

  engine::LogLevel shownLevel_ = engine::LogLevel::Info;
  std::unique_ptr<game::GameSession> session_;
  std::unique_ptr<game::Bot> bot_;
  game::OutcomeWatcher watcher_;
  std::vector<game::Outcome> outcomes_;
  std::optional<game::Outcome> awaiting_;
  int awaitingLevelIndex_ = 0;
  bool screenChecked_ = false;
  bool booted_ = false;
};

}  // namespace shipped_play
