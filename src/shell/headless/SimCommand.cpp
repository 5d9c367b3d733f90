/*
 * Turns the arguments of roadfill sim into a SimOptions and starts the run they ask for. One table
 * holds a row for each option, and both the parser and the help text come from it. A row checks
 * and stores its own value; rules that tie options together wait until the whole line is parsed,
 * since most options may come in any order. RunSim then hands the finished options either to the
 * level trials or to a SimRun, and returns exit code 2 when they are refused.
 */
#include "shell/headless/SimCommand.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "rules/sound/GameSound.h"
#include "shell/OptionTable.h"
#include "shell/headless/LevelTrials.h"
#include "shell/headless/SimRun.h"

namespace game {

namespace {

// Matches the exact names LogLevelName gives, so the two cannot drift apart. On an unknown name
// level keeps its old value.
bool ParseLogLevel(const std::string& text, engine::LogLevel& level) {
  for (engine::LogLevel l : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
    if (text == engine::LogLevelName(l)) {
      level = l;
      return true;
    }
  return false;
}

// --screenshot opens a picture and the --at-frame after it closes it; a stray one
// makes a picture without a path or a frame, which ParseSimOptions then names.
bool AddScreenshot(SimOptions& o, const std::string& path) {
  // Frame 0 marks the picture as still waiting for its --at-frame; SetAtFrame accepts nothing
  // below 1, so the mark cannot be mistaken for a real frame.
  o.pictures.push_back({path, 0});
  return !path.empty();
}
bool SetAtFrame(SimOptions& o, const std::string& text) {
  long long frame = 0;
  // Parsed into a local first, so a refused value leaves the pictures as they were. The upper
  // bound is the largest 32-bit int, because SimRun::PlanFrames casts the last picture's frame to
  // int.
  if (!ParseNumber(text, frame) || frame < 1 || frame > 2147483647LL) return false;
  // Only the newest picture can take the frame. After "--screenshot a.png --at-frame 30 --at-frame
  // 60" the list is {a.png, 30} and {"", 60}, and the second entry is what CheckPictures reports.
  if (o.pictures.empty() || o.pictures.back().frame != 0)
    o.pictures.push_back({"", frame});
  else
    o.pictures.back().frame = frame;
  return true;
}

bool SetPlayer(SimOptions& o, const std::string& name) {
  // Both flags are set from the name, so a later --player replaces an earlier one and also an
  // earlier --bot.
  o.bot = name == "bot";
  o.human = name == "human";
  return o.bot || o.human;
}

// --trials plays levels of its own, by a player, with nothing recorded or replayed.
bool CheckTrials(const SimOptions& options, std::string& error) {
  // 0 means --trials was not given, as its row accepts nothing below 1. An explicit --first-level
  // 1 equals the default and passes here.
  if (options.trials == 0) {
    if (options.firstLevel != 1) error = "--first-level needs --trials";
    return options.firstLevel == 1;
  }
  // Levels 0 means --levels was not given. The range includes both ends: first level 3 with
  // --levels 3 is one level, while 4 with 3 is refused.
  if (options.levels == 0 || options.firstLevel > options.levels)
    error = "--trials needs --levels K, at least --first-level";
  else if (!options.bot && !options.human)
    error = "--trials needs a player (--player human or --player bot)";
  else if (!options.recordPath.empty() || !options.replayPath.empty() || options.render)
    error = "--trials plays on its own: no --record, --replay or --render";
  // The verdict is read from the text, so error must be empty on entry.
  return error.empty();
}

// roadfill sim's options, one row each (roadfill sim --help prints them in this order).
const OptionTable<SimOptions>& Options() {
  // Built on the first call and shared from then on. A row gives the flag, the placeholder of its
  // value (nullptr for a switch), the help text, the function that stores the value and, for some,
  // a wording of what is accepted. Where a row returns an assignment, as framesSet does, the same
  // result is the verdict and the record that the option was given.
  static const OptionTable<SimOptions> options = {
      {"--frames", "N", "frames to run (600), from 0 to 2147483647",
       [](SimOptions& o, const std::string& v) { return o.framesSet = ParseNumber(v, o.frames) && o.frames >= 0; }},
      {"--dt", "S", "frame time in seconds (1/60), more than 0 and at most 0.1",
       [](SimOptions& o, const std::string& v) { return ParseNumber(v, o.dt) && IsPlayableFrameTime(o.dt); },
       "a frame time in seconds, " + PlayableFrameTimes()},
      {"--seed", "N", "seed of the game's random source (1), from 0 to 18446744073709551615",
       Number(&SimOptions::seed)},
      {"--content", "DIR", "content tree to boot (the nearest content/ at or above here)",
       NonEmpty(&SimOptions::content)},
      {"--log-level", "LEVEL", "info, warning or error (info in debug builds, warning in release)",
       [](SimOptions& o, const std::string& v) { return o.setLogLevel = ParseLogLevel(v, o.logLevel); }},
      {"--bot", nullptr, "the bot plays: taps the screens and steers through pointer events", Switch(&SimOptions::bot)},
      {"--bot-taps-only", nullptr, "with --bot: tap the screens, leave the joystick at rest",
       Switch(&SimOptions::botTapsOnly)},
      {"--player", "NAME",
       "who plays: bot (the perfect bot, as --bot) or human (a person's reaction time, speed and aim)", SetPlayer,
       "bot or human"},
      {"--trials", "N",
       "with --levels K and --player: play each of the first K levels N times, each in a fresh game from its start "
       "prompt; one JSON line a level (win rate, mean progress, mean seconds from the tap to the finish)",
       Number(&SimOptions::trials, 1, 100000)},
      {"--first-level", "F", "with --trials: begin at level F (1 to 2147483647), so levels F to K are played",
       Number(&SimOptions::firstLevel, 1)},
      {"--levels", "K", "stop after K level outcomes (1 to 2147483647), one JSON line each",
       Number(&SimOptions::levels, 1)},
      {"--stats", nullptr,
       "print the resident memory (VmRSS) and the C heap in use after 50 and 500 level outcomes and at exit; with "
       "--render also each "
       "drawn frame's draw calls, instances and triangles, and their maximum at exit",
       Switch(&SimOptions::stats)},
      {"--frame-costs", nullptr,
       "print at exit one JSON line of what the run's frames cost on this machine: logic, physics and render, "
       "mean, p50, p99 and max in microseconds, and the slowest hundredth of the frames (the page's ?frame-costs "
       "gives the same figures)",
       Switch(&SimOptions::frameCosts)},
      {"--real-time", nullptr,
       "run one frame each frame time of the wall clock, as a screen would (the frames' costs are then those of a "
       "game waiting for its display, with cold caches, as in the page)",
       Switch(&SimOptions::realTime)},
      {"--record", "FILE", "write the run's pointer input to FILE (JSON lines)", NonEmpty(&SimOptions::recordPath)},
      {"--replay", "FILE", "play the pointer input of FILE back (its seed and frame time too)",
       NonEmpty(&SimOptions::replayPath)},
      {"--audio-out", "FILE", "mix the run's sounds into FILE (.wav, mono, 44.1 kHz)",
       NonEmpty(&SimOptions::audioOutPath)},
      {"--audio-only", "SOUND",
       "with --audio-out: mix only that one of the game's sounds (music, tap, ...), to measure it",
       [](SimOptions& o, const std::string& v) {
         // Stored before it is looked up, which does no harm: RunSim stops on a refused value, so
         // the name never reaches the mixer.
         o.audioOnly = v;
         return std::find(kGameSoundNames.begin(), kGameSoundNames.end(), v) != kGameSoundNames.end();
       },
       "one of the game's sounds (src/rules/sound/GameSound.h)"},
      {"--settings-dir", "DIR", "keep saved settings in DIR (default: in memory)", NonEmpty(&SimOptions::settingsDir)},
      {"--render", nullptr, "draw the frames offscreen (EGL, no window), for pictures", Switch(&SimOptions::render)},
      {"--no-overlay", nullptr, "with --render: leave the screen overlay out of the frames (the web app's icons)",
       Switch(&SimOptions::noOverlay)},
      {"--screenshot", "FILE", "with --render: save the frame of the --at-frame after it as FILE (PNG); repeatable",
       AddScreenshot},
      {"--at-frame", "N",
       "the frame (1 to 2147483647) the --screenshot before it shows; without --frames the run ends there", SetAtFrame,
       "a frame number from 1 to 2147483647"},
      {"--size", "WxH",
       "the game screen's pixels (540x960), each side from 64 to 4096, and so the pictures' with --render",
       [](SimOptions& o, const std::string& v) { return o.sizeSet = ParseSize(v, o.width, o.height); },
       ScreenSideRange()},
  };
  return options;
}

// The pictures pair up, fall within the run and need --render.
bool CheckPictures(const SimOptions& options, std::string& error) {
  // SimRun opens its pictures only under --render, so without this check the request would be
  // dropped silently.
  if (!options.render && !options.pictures.empty()) {
    error = "--screenshot needs --render";
    return false;
  }
  if (!options.render && options.noOverlay) {
    error = "--no-overlay needs --render";
    return false;
  }
  for (const SimPicture& picture : options.pictures) {
    if (picture.path.empty()) {
      error = "--at-frame " + std::to_string(picture.frame) + " has no --screenshot FILE before it";
      return false;
    }
    // Frames count from 1, so a picture left at frame 0 would never be taken; sorted to the front,
    // it would also hold up every picture behind it in SimPictures.
    if (picture.frame == 0) {
      error = "--screenshot " + picture.path + " has no --at-frame N after it";
      return false;
    }
    // The last frame itself is allowed: with --frames 100, frame 100 passes and 101 is refused.
    // Without --frames there is nothing to compare, as PlanFrames makes the budget reach the last
    // picture.
    if (options.framesSet && picture.frame > options.frames) {
      error = "--at-frame " + std::to_string(picture.frame) + " is after the run's last frame (--frames " +
              std::to_string(options.frames) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string SimOptionHelp() { return Options().Help(); }

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
  // The order matters: the checks read values the table has stored, and the first stage to fail
  // stops the rest, so error holds one reason. On false, options may be partly filled.
  return Options().Parse(args, options, error) && CheckPictures(options, error) && CheckTrials(options, error);
}

int RunSim(const std::vector<std::string>& args) {
  // Help counts as a request only when it is the sole argument, and then goes to stdout with exit
  // code 0; a usage error prints the same list to stderr.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("usage: roadfill sim [options]\n%s", SimOptionHelp().c_str());
    return 0;
  }
  SimOptions options;
  std::string error;
  if (!ParseSimOptions(args, options, error)) {
    std::fprintf(stderr, "roadfill sim: %s\nusage: roadfill sim [options]\n%s", error.c_str(), SimOptionHelp().c_str());
    return 2;
  }
  // Set before either kind of run begins, so the level already holds while the content loads.
  if (options.setLogLevel) engine::Log::SetMinLevel(options.logLevel);
  // Must come before SimRun, which would take --levels as the number of outcomes to stop after,
  // where trials take it as the last level to play.
  if (options.trials > 0) return RunLevelTrials(options);
  return SimRun(std::move(options)).Run();
}

}  // namespace game
