#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "shell/headless/SimPictures.h"

namespace game {

struct SimOptions {
  int frames = 600;
  double dt = 1.0 / 60.0;
  unsigned long long seed = 1;
  std::string content;       // the content tree to boot; empty: GameContent::DefaultRoot()
  bool setLogLevel = false;  // otherwise the build's default
  engine::LogLevel logLevel = engine::LogLevel::Info;
  std::string settingsDir;   // empty: settings in memory, the user's files untouched
  bool framesSet = false;    // --frames given: with --levels, the most frames to run
  bool bot = false;          // the bot plays
  bool botTapsOnly = false;  // the bot taps the screens but never steers
  bool human = false;        // the human-model player plays (HumanPlayer)
  int trials = 0;            // with levels: play each level this many times, fresh each time
  int firstLevel = 1;        // with trials: the first level played
  int levels = 0;            // stop after this many level outcomes (0: run --frames frames)
  std::string recordPath;    // write the run's pointer input here (JSON lines)
  std::string replayPath;    // play the pointer input back from here
  std::string audioOutPath;  // mix the sounds the run asks for into this .wav file
  std::string audioOnly;     // --audio-only: mix only this sound (empty: all)
  bool render = false;       // draw the frames offscreen (EGL) for pictures
  bool noOverlay = false;    // --no-overlay: the pictures show the 3D scene alone
  int width = 540;           // --size: the game screen's pixels (and the pictures');
  int height = 960;          // by default engine::ScreenSize's, the headless run's own
  bool sizeSet = false;
  std::vector<SimPicture> pictures;  // --screenshot FILE --at-frame N, in the order given
  bool stats = false;                // print the resident memory after 50 and 500 outcomes and at exit (stderr)
  bool frameCosts = false;           // print what the run's frames cost (engine::FrameCosts) at exit
  bool realTime = false;             // one frame each frame time of the wall clock, as on a screen
};

// Parses the options of roadfill sim (see SimOptionHelp); on a bad argument writes
// why to error and returns false. New options are one row in SimCommand.cpp's table.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
std::string SimOptionHelp();

// roadfill sim: boots the scene from the content tree and runs it headless. Returns
// the process exit code: 1 when the content is refused (each problem printed on its
// own line), 2 for bad options or a file that cannot be written, 3 when the run ends
// before its --levels outcomes or its pictures, 4 when --render gets no GL context.
int RunSim(const std::vector<std::string>& args);

}  // namespace game
