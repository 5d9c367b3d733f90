#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "engine/audio/OfflineMixer.h"
#include "engine/services/ScopedServices.h"
#include "engine/time/FrameCosts.h"
#include "players/Bot.h"
#include "players/HumanPlayer.h"
#include "players/InputScript.h"
#include "players/OutcomeWatcher.h"
#include "shell/headless/GameSession.h"
#include "shell/headless/SimCommand.h"
#include "shell/headless/SimPictures.h"

namespace game {

// One run of roadfill sim with its parsed options, as a list of steps (Run). Each step
// that can fail returns the process exit code it fails with (0: go on), after one
// line on stderr saying why.
class SimRun {
 public:
  explicit SimRun(SimOptions options) : options_(std::move(options)) {}

  // The exit code RunSim documents.
  int Run();

 private:
  int ReadReplay();
  int OpenPictures();
  int BootSession();
  int StartPlayers();
  void PlanFrames();
  std::uint64_t PlayFrames();
  void BeforeFrame(std::uint64_t frame);
  bool AfterFrame(std::uint64_t frame);
  int WriteFiles(std::uint64_t lastFrame);
  int Report(std::uint64_t lastFrame);
  void PrintStats(const std::string& when) const;

  SimOptions options_;
  std::string error_;
  // Made in this order and let go in the reverse: the GL context outlives the session,
  // whose meshes the renderer holds on the GPU; the mixer is installed before the
  // scene starts and taken out after it is gone.
  std::optional<InputScript> script_;
  std::optional<SimPictures> pictures_;
  std::optional<GameSession> session_;
  std::optional<engine::OfflineMixer> mixer_;
  std::optional<engine::ScopedServices> mixerInstalled_;
  std::optional<Bot> bot_;
  std::optional<HumanPlayer> human_;
  std::ofstream recordFile_;
  std::optional<InputRecorder> recorder_;
  OutcomeWatcher watcher_;
  engine::FrameCosts frameCosts_;                    // --frame-costs
  std::chrono::steady_clock::time_point nextFrame_;  // --real-time

  long long budget_ = 0;  // the most frames the run lasts
  bool printOutcomes_ = false;
  int outcomes_ = 0;
  bool pictureFailed_ = false;
};

}  // namespace game
