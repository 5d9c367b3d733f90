#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/app/Platform.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/time/FrameCosts.h"
#include "game/Game.h"
#include "players/Bot.h"
#include "players/InputScript.h"
#include "players/OutcomeWatcher.h"

namespace web {

// The game in the page: game::Game on the content built into the page (/content.pack),
// played by the page's pointer or, with ?bot in the address, by the bot. Each level's
// outcome is printed as roadfill sim prints it, and TestState tells the test hook
// where the run stands (docs/web.md).
class WebGame final : public engine::App {
 public:
  // The content pack the build embeds or preloads; its files are named /content/...
  static constexpr const char* kContentRoot = "/content.pack";

  struct Options {
    bool bot = false;
    std::uint64_t seed = 1;
    // A recorded run (roadfill sim --record) to play back exactly: its seed, its fixed
    // frame time and the native screen size, whatever the page's clock and canvas say.
    std::optional<game::InputScript> replay;
    // Keep each frame's cost (engine::FrameCosts) for the test hook's "frameCosts".
    bool frameCosts = false;
  };

  // platform.pointer is the page's; with the bot or a replay it is replaced by a
  // scripted finger.
  WebGame(engine::Platform platform, const Options& options);

  bool Boot(std::string& problems) override { return game_.Boot(problems); }
  void Frame(double dt) override;
  void Pause(bool paused) override;
  void Resize(int widthPixels, int heightPixels, float devicePixelRatio) override;
  void SetSafeArea(float left, float top, float right, float bottom) override;
  void Quit() override { game_.Quit(); }

  // JSON members: level, column, machine, waitsForTap, headline, the store button's
  // place, uuid, muted, game time, the run's frame cost and, when kept, frameCosts.
  std::string TestState();

 private:
  static engine::Platform Scripted(engine::Platform platform, engine::ScriptedPointer& pointer, const Options& options);

  engine::ScriptedPointer scriptedPointer_;  // made before the game, which may poll it
  std::optional<game::InputScript> replay_;
  std::uint64_t replayFrame_ = 0;
  game::Game game_;
  std::optional<game::Bot> bot_;
  game::OutcomeWatcher outcomes_;
  int levelsPlayed_ = 0;
  std::string lastOutcome_;
  // The engine's frame time while the machine runs: sum and count.
  double runFrameMs_ = 0.0;
  long long runFrames_ = 0;
  std::optional<engine::FrameCosts> frameCosts_;
};

}  // namespace web
