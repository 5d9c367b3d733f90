#pragma once

#include <string>
#include <vector>

namespace game {

struct SimOptions {
  int frames = 600;
  double dt = 1.0 / 60.0;
  unsigned long long seed = 1;
  std::string settingsDir;  // empty: settings in memory, the user's files untouched
};

// Parses "--frames N --dt S --seed N --settings-dir DIR"; on a bad argument writes why to error and
// returns false.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

// roadfill sim: runs the game headless. Returns the process exit code.
int RunSim(const std::vector<std::string>& args);

}  // namespace game
