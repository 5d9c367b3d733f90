/*
 * Runs the game inside a web page and reports on it as JSON text. The constructor settles who
 * plays: a replay comes before the bot, and either one puts a scripted pointer in place of the
 * page's. Frame then feeds that player's input, runs one game frame, and gathers cost figures and
 * the latest outcome, which TestState reads. While a replay is loaded, the page's frame time, size
 * and safe area are ignored.
 */
#include "shell/web/WebGame.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "rules/field/Field.h"
#include "rules/integrations/ThirdPartyIntegrations.h"
#include "rules/level/Level.h"
#include "rules/level/StoreButton.h"
#include "rules/level/UI.h"
#include "rules/machine/Machine.h"

namespace web {

namespace {

const char* MachineStateName(Machine::MachineState state) {
  switch (state) {
    case Machine::MachineState::idle:
      return "idle";
    case Machine::MachineState::go:
      return "go";
    case Machine::MachineState::stop:
      return "stop";
  }
  // Reached only by a value outside the three enumerators, so the function returns a string in
  // every case.
  return "stop";
}

// A JSON string literal of text (the hook's texts are the game's own, short).
std::string Quoted(const std::string& text) {
  // Control characters are dropped, not escaped: a, newline, quote, b becomes "a\"b". The cast
  // matters where char is signed: bytes of UTF-8 text from 0x80 up would compare as negative and
  // be dropped too.
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    if (static_cast<unsigned char>(c) >= 0x20) quoted.push_back(c);
  }
  return quoted + "\"";
}

}  // namespace

// Works on its own copy of platform and runs while game_ is being initialised, so the pointer it
// sets up must already be constructed; the member order in the class ensures that.
engine::Platform WebGame::Scripted(engine::Platform platform, engine::ScriptedPointer& pointer,
                                   const Options& options) {
  if (options.replay) {
    pointer.SetTouchSupported(options.replay->Header().touch);
    platform.pointer = &pointer;
    platform.screen = engine::ScreenSize{};  // the size roadfill sim plays at
  } else if (options.bot) {
    pointer.SetTouchSupported(true);
    platform.pointer = &pointer;
  }
  return platform;
}

WebGame::WebGame(engine::Platform platform, const Options& options)
    : replay_(options.replay),
      game_(Scripted(platform, scriptedPointer_, options),
            game::Game::Options{kContentRoot, options.replay ? options.replay->Header().seed : options.seed, {}}) {
  // A replay and a bot would both write to the one scripted pointer, so the bot is made only when
  // there is no replay.
  if (options.bot && !options.replay) bot_.emplace(scriptedPointer_, game::Bot::Options{});
  // emplace returns a reference to the new object, and the engine gets its address: frameCosts_
  // must not be reset or replaced while the engine still reports to it.
  if (options.frameCosts) game_.GetEngine().SetPhaseObserver(&frameCosts_.emplace());
}

void WebGame::Frame(double dt) {
  if (replay_) {
    // The recorded run, frame for frame; after its end the picture stays.
    if (replayFrame_ >= replay_->LastFrame()) return;
    // The counter goes up before use, so recorded frames count from 1. With a LastFrame of 3,
    // three calls apply frames 1, 2 and 3, and the fourth returns above without running the game.
    replay_->Apply(++replayFrame_, scriptedPointer_);
    // The recorded step replaces the page's, so the replay advances the same way at any refresh
    // rate.
    dt = replay_->Header().dt;
  }
  // The bot acts first so that its input is there for this frame; its own time stays out of the
  // measured cost.
  if (bot_) bot_->BeforeFrame();
  const double startMs = emscripten_get_now();
  game_.Frame(dt);
  // What a frame of the run costs in the page, for the test hook's figures.
  if (Level* level = Level::Instance(); level != nullptr && level->Field() != nullptr) {
    const Machine* machine = level->Field()->GetMachine();
    // The state is read after the frame has run: the frame that switches the machine to go is
    // counted, the one that takes it out of go is not.
    if (machine != nullptr && machine->State() == Machine::MachineState::go) {
      runFrameMs_ += emscripten_get_now() - startMs;
      ++runFrames_;
    }
  }
  // An outcome is present only on some frames; its JSON is printed and also kept until the next
  // one replaces it.
  if (std::optional<game::Outcome> outcome = outcomes_.AfterFrame()) {
    ++levelsPlayed_;
    lastOutcome_ = outcome->ToJson();
    std::printf("%s\n", lastOutcome_.c_str());
  }
}

void WebGame::Pause(bool paused) {
  engine::Log::Info(paused ? "web: page hidden, game paused" : "web: page shown, game resumed");
  game_.Pause(paused);
}

void WebGame::Resize(int widthPx, int heightPx, float devicePixelRatio) {
  if (replay_) return;  // a replay keeps the screen it was recorded on
  game_.Resize(widthPx, heightPx, devicePixelRatio);
  engine::Log::Info([&] {
    return "web: screen " + std::to_string(widthPx) + "x" + std::to_string(heightPx) + " pixels at ratio " +
           std::to_string(devicePixelRatio);
  });
}

void WebGame::SetSafeArea(float left, float top, float right, float bottom) {
  if (replay_) return;  // a replay keeps the screen it was recorded on
  game_.SetSafeArea(left, top, right, bottom);
  engine::Log::Info([&] {
    return "web: safe area insets " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
           " " + std::to_string(bottom) + " pixels";
  });
}

std::string WebGame::TestState() {
  // Gives the members without the enclosing braces. This first one is written unconditionally, so
  // each later piece can start with its comma, and pieces that do not apply are left out.
  std::string state = "\"levelsPlayed\":" + std::to_string(levelsPlayed_);
  if (replay_)
    state += ",\"replayFrame\":" + std::to_string(replayFrame_) +
             ",\"replayDone\":" + (replayFrame_ >= replay_->LastFrame() ? "true" : "false");
  state += ",\"gameTime\":" + std::to_string(game_.GetEngine().Clock().Now());
  state += ",\"runFrames\":" + std::to_string(runFrames_);
  // The mean cost per counted frame: 30 ms over 4 frames gives 7.5. Before the first counted frame
  // it is 0, which avoids dividing by zero.
  state += ",\"runFrameMs\":" + std::to_string(runFrames_ > 0 ? runFrameMs_ / runFrames_ : 0.0);
  // Already a JSON value from ToJson, so it goes in without quoting.
  if (!lastOutcome_.empty()) state += ",\"lastOutcome\":" + lastOutcome_;
  if (frameCosts_) state += ",\"frameCosts\":" + frameCosts_->ToJson();
  state += std::string(",\"muted\":") + (engine::Services::Audio().Muted() ? "true" : "false");
  state += ",\"uuid\":" + Quoted(engine::Services::Settings().GetString(Brenvik::ThirdPartyIntegrations::kUuidKey));
  if (Level* level = Level::Instance()) {
    // Reported counting from one: a CurrentLevel of 0 appears as 1.
    state += ",\"level\":" + std::to_string(level->CurrentLevel() + 1);
    if (Field* field = level->Field(); field != nullptr && field->GetMachine() != nullptr) {
      const Machine& machine = *field->GetMachine();
      state += ",\"machine\":" + Quoted(MachineStateName(machine.State()));
      state += ",\"column\":" + std::to_string(machine._cx);
    }
  }
  if (Script::UI* ui = Script::UI::Instance())
    state += std::string(",\"waitsForTap\":") + (ui->WaitsForTap() ? "true" : "false");
  // The playable ad's store button, while it shows: its centre in screen pixels.
  for (StoreButton* button : game_.GetEngine().GetScene().FindObjectsOfType<StoreButton>()) {
    if (!button->Shown()) continue;
    const engine::Vec2 centre = button->ScreenCentre();
    state += ",\"storeButton\":{\"x\":" + std::to_string(centre.x) + ",\"y\":" + std::to_string(centre.y) + "}";
  }
  // The results screen's headline, while it shows.
  for (engine::Text* text : game_.GetEngine().GetScene().FindObjectsOfType<engine::Text>()) {
    if (text->Object().Name() == "Headline") state += ",\"headline\":" + Quoted(text->GetText());
  }
  return state;
}

}  // namespace web
