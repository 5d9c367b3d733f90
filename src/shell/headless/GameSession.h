#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/backend/native/NativeServices.h"
#include "engine/input/ScriptedPointer.h"
#include "game/Game.h"

namespace game {

// The game in the headless shell: the native services (settings in a folder or in
// memory), a scripted pointer and the Game, with no renderer. What roadfill sim, the
// bot, the scenario tests and the benchmarks play.
class GameSession {
 public:
  struct Options {
    std::filesystem::path content;      // empty: GameContent::DefaultRoot()
    std::filesystem::path settingsDir;  // empty: settings in memory
    std::uint64_t seed = 1;
    // Templates given as text that replace the tree's of the same name (tests, tools):
    // name -> file text.
    std::map<std::string, std::string> replacedTemplates;
  };

  explicit GameSession(const Options& options);

  // Loads the content and builds the scene; false (with one line per problem in
  // problems) when the content is refused, and then nothing has started.
  bool Boot(std::string& problems) { return game_.Boot(problems); }

  engine::App& GetApp() { return game_; }
  engine::Engine& GetEngine() { return game_.GetEngine(); }
  engine::ScriptedPointer& Pointer() { return pointer_; }
  engine::PhysicsWorld& Physics() { return game_.Physics(); }
  void Step(double dt) { game_.Frame(dt); }

 private:
  engine::NativeServices services_;  // made before the game, let go after it
  engine::ScriptedPointer pointer_;
  Game game_;
};

}  // namespace game
