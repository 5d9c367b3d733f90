#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/native/NativeServices.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameContent.h"

namespace game {

// The whole game running headless: its content loaded and checked, the services, the
// engine with its physics world, and the scene built. What roadfill sim, the bot and
// the scenario tests play.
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
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Loads the content and builds the scene; false (with one line per problem in
  // problems) when the content is refused, and then nothing has started.
  bool Boot(std::string& problems);

  engine::Engine& GetEngine() { return backend_.GetEngine(); }
  engine::HeadlessPointer& Pointer() { return backend_.Pointer(); }
  engine::PhysicsWorld& Physics() { return physics_; }
  void Step(double dt) { backend_.Step(dt); }

 private:
  Options options_;
  GameContent content_;            // the scene's templates point into it
  engine::NativeServices services_;  // made before the engine, let go after it
  engine::HeadlessBackend backend_;
  engine::PhysicsWorld physics_;     // goes before the engine's scene
};

}  // namespace game
