#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessPointer.h"
#include "engine/backend/web/WebApp.h"
#include "engine/backend/web/WebServices.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Bot.h"
#include "game/GameContent.h"
#include "game/OutcomeWatcher.h"

namespace web {

// The game in the page: the content built into the page (under /content), the
// browser's services, the engine with its physics world, played by the page's pointer
// or, with ?bot in the address, by the bot. Each level's outcome is printed as the
// native roadfill sim prints it.
class WebGame final : public engine::WebApp {
 public:
  struct Options {
    bool bot = false;
    std::uint64_t seed = 1;
  };

  WebGame(engine::PointerSource& pagePointer, const Options& options);
  ~WebGame() override;

  // Loads the content and builds the scene; false (with the problems logged) when the
  // content is refused.
  bool Boot();

  void Frame(double dt) override;
  void Pause(bool paused) override;
  void Resize(int widthPx, int heightPx, float devicePixelRatio) override;
  void GraphicsLost() override;
  void GraphicsRestored() override;
  std::string TestState() override;

 private:
  Options options_;
  game::GameContent content_;     // the scene's templates point into it
  engine::WebServices services_;  // made before the engine, let go after it
  engine::Engine engine_;
  engine::PhysicsWorld physics_;  // goes before the engine's scene
  engine::HeadlessPointer botPointer_;
  std::optional<game::Bot> bot_;
  game::OutcomeWatcher outcomes_;
  int levelsPlayed_ = 0;
  std::string lastOutcome_;
  // The engine's frame time while the machine runs: sum and count.
  double runFrameMs_ = 0.0;
  long long runFrames_ = 0;
};

}  // namespace web
