#pragma once

#include <cstdint>
#include <string>

#include "shell/headless/SimCommand.h"

namespace game {

// How one level went over its trials.
struct LevelTrialSummary {
  int level = 0;  // chain position from 1
  int trials = 0;
  int won = 0;
  int unfinished = 0;         // trials that reached no finish within their time
  double meanProgress = 0.0;  // over the finished trials (a level without holes counts 0)
  double meanSeconds = 0.0;   // from the run's start (the tap) to the finish
  std::string player;         // "human" or "bot"
  double fps = 60.0;

  // {"level":1,"player":"human","trials":50,"won":49,"winRate":0.98,...}
  std::string ToJson() const;
};

// roadfill sim --trials N --levels K: each of the chain's first K levels played N times
// by the player of --player, every trial in a fresh game that builds that level first
// (with the start prompt a first level has), so the trials are independent and each is
// the same for its seed. Prints one summary line a level; the process exit code (0, or
// 1 when the content is refused, 3 when a trial never reaches its finish).
int RunLevelTrials(const SimOptions& options);

// Plays one level `trials` times (levels count from 1). The trials' seeds follow from
// seed, level and trial number.
LevelTrialSummary PlayLevelTrials(const SimOptions& options, int level, std::string& problems);

}  // namespace game
