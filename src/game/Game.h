#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/app/App.h"
#include "engine/app/Platform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/ScopedServices.h"
#include "game/GameContent.h"

namespace game {

// Roadfill as an app: the content loaded and checked, the platform's services
// installed, the engine with its physics world, and the scene. It knows no backend;
// the shell that owns it describes itself with an engine::Platform and drives it.
class Game final : public engine::App {
 public:
  struct Options {
    std::filesystem::path content;  // a folder or a pack (*.pack); empty: GameContent::DefaultRoot()
    std::uint64_t seed = 1;
    // Templates given as text that replace the tree's of the same name (tests, tools):
    // name -> file text.
    std::map<std::string, std::string> replacedTemplates;
  };

  Game(const engine::Platform& platform, Options options);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool Boot(std::string& problems) override;
  void Frame(double dt) override { engine_.RunFrame(dt); }
  void Pause(bool paused) override;
  void Resize(int widthPixels, int heightPixels, float devicePixelRatio) override;
  // Insets that are not finite or below 0 count as 0.
  void SetSafeArea(float left, float top, float right, float bottom) override;
  void Quit() override;

  engine::Engine& GetEngine() { return engine_; }
  engine::PhysicsWorld& Physics() { return physics_; }

 private:
  Options options_;
  engine::ScopedServices services_;  // first in, last out: the scene never outlives them
  GameContent content_;              // the scene's templates point into it
  engine::Engine engine_;
  engine::PhysicsWorld physics_;  // goes before the engine's scene
};

}  // namespace game
