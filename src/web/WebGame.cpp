/*
 * Hosts the game in a web page by joining the content, engine, physics world and pointer itself.
 * The constructor sets the physics layers and chooses the bot's or the page's pointer, and Boot
 * then loads the content and builds the scene, which has to happen before frames can show a level.
 * Frame runs the engine and updates the counters and last outcome that TestState turns into JSON
 * members.
 */
#include "web/WebGame.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "field/Field.h"
#include "game/GameLayers.h"
#include "level/Level.h"
#include "level/UI.h"
#include "machine/Machine.h"
#include "services/ThirdPartyIntegrations.h"

namespace web {

namespace {

constexpr const char* kContentRoot = "/content";

const char* MachineStateName(Machine::MachineState state) {
  switch (state) {
    case Machine::MachineState::idle:
      return "idle";
    case Machine::MachineState::go:
      return "go";
    case Machine::MachineState::stop:
      return "stop";
  }
  // Only a value outside the enumerators gets here.
  return "stop";
}

// A JSON string literal of text (the hook's texts are the game's own, short).
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    // Without the cast, a signed char would make the bytes of non-ASCII text negative and lose
    // them along with the control characters.
    if (static_cast<unsigned char>(c) >= 0x20) quoted.push_back(c);
  }
  return quoted + "\"";
}

}  // namespace

WebGame::WebGame(engine::PointerSource& pagePointer, const Options& options)
    : options_(options), engine_(options.seed), physics_(engine_) {
  // Done in the constructor, so the layers are set up before Boot puts any object into the scene.
  game::GameLayers::Configure(physics_);
  if (options_.bot) {
    botPointer_.SetTouchSupported(true);
    bot_.emplace(botPointer_, game::Bot::Options{});
    // The bot and the engine share this pointer: what the bot does with it reaches the game as
    // ordinary input, and the page's pointer is not used.
    engine_.SetPointerSource(&botPointer_);
  } else {
    engine_.SetPointerSource(&pagePointer);
  }
}

// A destructor's body runs before its members are destroyed. Left to the members alone, physics_
// would go first, being declared after engine_, and the scene's objects would outlive it.
WebGame::~WebGame() {
  // The scene goes while the physics world still stands, so colliders leave it cleanly.
  engine_.GetScene().Clear();
}

// Returns false both when the content does not load and when the scene cannot be built from it;
// the first case stops before the scene is touched.
bool WebGame::Boot() {
  if (!content_.Load(kContentRoot)) {
    engine::Log::Error("web: the content was refused:\n" + content_.ProblemText());
    return false;
  }
  return content_.InstantiateScene(engine_.GetScene());
}

void WebGame::Frame(double dt) {
  // Runs ahead of the engine so this frame sees the bot's input, and ahead of the clock reading so
  // its time is not counted.
  if (bot_) bot_->BeforeFrame();
  const double startMs = emscripten_get_now();
  engine_.RunFrame(dt);
  // What a frame of the run costs in the page, for the test hook's figures.
  if (Level* level = Level::Instance(); level != nullptr && level->Field() != nullptr) {
    const Machine* machine = level->Field()->GetMachine();
    // Checked after the frame, so a frame counts by the state it ends in. Level, field and machine
    // may each be absent, and then nothing is added.
    if (machine != nullptr && machine->State() == Machine::MachineState::go) {
      runFrameMs_ += emscripten_get_now() - startMs;
      ++runFrames_;
    }
  }
  if (std::optional<game::Outcome> outcome = outcomes_.AfterFrame()) {
    ++levelsPlayed_;
    lastOutcome_ = outcome->ToJson();
    std::printf("%s\n", lastOutcome_.c_str());
  }
}

void WebGame::Pause(bool paused) {
  engine::Log::Info(paused ? "web: page hidden, game paused" : "web: page shown, game resumed");
  engine_.Pause(paused);
}

void WebGame::Resize(int widthPx, int heightPx, float devicePixelRatio) {
  engine_.Screen() = engine::ScreenSize{widthPx, heightPx};
  engine::Log::Info([&] {
    return "web: screen " + std::to_string(widthPx) + "x" + std::to_string(heightPx) + " pixels at ratio " +
           std::to_string(devicePixelRatio);
  });
}

void WebGame::GraphicsLost() {}

void WebGame::GraphicsRestored() {}

std::string WebGame::TestState() {
  // The result has no outer braces. Since this member is unconditional, the others can begin with
  // a comma whether or not their neighbours are present.
  std::string state = "\"levelsPlayed\":" + std::to_string(levelsPlayed_);
  state += ",\"gameTime\":" + std::to_string(engine_.Clock().Now());
  state += ",\"runFrames\":" + std::to_string(runFrames_);
  // Total time over counted frames, such as 48 ms over 6 giving 8, or 0 while no frame has been
  // counted.
  state += ",\"runFrameMs\":" + std::to_string(runFrames_ > 0 ? runFrameMs_ / runFrames_ : 0.0);
  if (!lastOutcome_.empty()) state += ",\"lastOutcome\":" + lastOutcome_;
  state += ",\"uuid\":" + Quoted(services_.Settings().GetString(Brenvik::ThirdPartyIntegrations::kUuidKey));
  if (Level* level = Level::Instance()) {
    // A CurrentLevel of 0 is reported as 1.
    state += ",\"level\":" + std::to_string(level->CurrentLevel() + 1);
    if (Field* field = level->Field(); field != nullptr && field->GetMachine() != nullptr) {
      const Machine& machine = *field->GetMachine();
      state += ",\"machine\":" + Quoted(MachineStateName(machine.State()));
      state += ",\"column\":" + std::to_string(machine._cx);
    }
  }
  if (Script::UI* ui = Script::UI::Instance()) state += std::string(",\"waitsForTap\":") + (ui->WaitsForTap() ? "true" : "false");
  // The results screen's headline, while it shows.
  for (engine::Text* text : engine_.GetScene().FindObjectsOfType<engine::Text>()) {
    // The text is found by its object's name, so renaming that object would drop the member from
    // the state.
    if (text->Object().Name() == "Headline") state += ",\"headline\":" + Quoted(text->GetText());
  }
  return state;
}

}  // namespace web
