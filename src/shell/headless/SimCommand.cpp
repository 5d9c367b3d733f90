#include "shell/headless/SimCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/audio/OfflineMixer.h"
#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/backend/native/WavFile.h"
#include "engine/services/ScopedServices.h"
#include "players/Bot.h"
#include "players/InputScript.h"
#include "players/OutcomeWatcher.h"
#include "rules/field/Field.h"
#include "rules/level/Level.h"
#include "rules/sound/GameSound.h"
#include "shell/headless/GameSession.h"
#include "shell/headless/ProcessMemory.h"
#include "shell/headless/SimPictures.h"

namespace game {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars for floating point is missing from some standard libraries we build with.
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return false;
    value = static_cast<T>(parsed);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

bool ParseLogLevel(const std::string& text, engine::LogLevel& level) {
  for (engine::LogLevel l : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
    if (text == engine::LogLevelName(l)) {
      level = l;
      return true;
    }
  return false;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

// --screenshot opens a picture and the --at-frame after it closes it; a stray one
// makes a picture without a path or a frame, which ParseSimOptions then names.
bool AddScreenshot(SimOptions& o, const std::string& path) {
  o.pictures.push_back({path, 0});
  return !path.empty();
}
bool SetAtFrame(SimOptions& o, const std::string& text) {
  long long frame = 0;
  if (!ParseNumber(text, frame) || frame < 1 || frame > 2147483647LL) return false;
  if (o.pictures.empty() || o.pictures.back().frame != 0)
    o.pictures.push_back({"", frame});
  else
    o.pictures.back().frame = frame;
  return true;
}

// One option of roadfill sim. An option without a value name is a plain switch and
// is set with an empty value; the hint follows a bad value's error.
struct SimOption {
  const char* flag;
  const char* valueName;
  const char* help;
  std::function<bool(SimOptions&, const std::string&)> set;
  std::string hint = {};
};

const std::vector<SimOption>& Options() {
  static const std::vector<SimOption> options = {
      {"--frames", "N", "frames to run (600)",
       [](SimOptions& o, const std::string& v) { return o.framesSet = ParseNumber(v, o.frames) && o.frames >= 0; }},
      {"--dt", "S", "frame time in seconds (1/60), more than 0 and at most 0.1",
       [](SimOptions& o, const std::string& v) { return ParseNumber(v, o.dt) && IsPlayableFrameTime(o.dt); },
       "a frame time in seconds, " + PlayableFrameTimes()},
      {"--seed", "N", "seed of the game's random source (1)",
       [](SimOptions& o, const std::string& v) { return ParseNumber(v, o.seed); }},
      {"--content", "DIR", "content tree to boot (the nearest content/ at or above here)",
       [](SimOptions& o, const std::string& v) {
         o.content = v;
         return !v.empty();
       }},
      {"--log-level", "LEVEL", "info, warning or error (info in debug builds, warning in release)",
       [](SimOptions& o, const std::string& v) { return o.setLogLevel = ParseLogLevel(v, o.logLevel); }},
      {"--bot", nullptr, "the bot plays: taps the screens and steers through pointer events",
       [](SimOptions& o, const std::string&) { return o.bot = true; }},
      {"--bot-taps-only", nullptr, "with --bot: tap the screens, leave the joystick at rest",
       [](SimOptions& o, const std::string&) { return o.botTapsOnly = true; }},
      {"--levels", "K", "stop after K level outcomes, one JSON line each",
       [](SimOptions& o, const std::string& v) { return ParseNumber(v, o.levels) && o.levels > 0; }},
      {"--stats", nullptr,
       "print the resident memory (VmRSS) after 50 and 500 level outcomes and at exit; with --render also each "
       "drawn frame's draw calls, instances and triangles, and their maximum at exit",
       [](SimOptions& o, const std::string&) { return o.stats = true; }},
      {"--record", "FILE", "write the run's pointer input to FILE (JSON lines)",
       [](SimOptions& o, const std::string& v) { return !(o.recordPath = v).empty(); }},
      {"--replay", "FILE", "play the pointer input of FILE back (its seed and frame time too)",
       [](SimOptions& o, const std::string& v) { return !(o.replayPath = v).empty(); }},
      {"--audio-out", "FILE", "mix the run's sounds into FILE (.wav, mono, 44.1 kHz)",
       [](SimOptions& o, const std::string& v) { return !(o.audioOutPath = v).empty(); }},
      {"--audio-only", "SOUND",
       "with --audio-out: mix only that one of the game's sounds (music, tap, ...), to measure it",
       [](SimOptions& o, const std::string& v) {
         o.audioOnly = v;
         return std::find(kGameSoundNames.begin(), kGameSoundNames.end(), v) != kGameSoundNames.end();
       }},
      {"--settings-dir", "DIR", "keep saved settings in DIR (default: in memory)",
       [](SimOptions& o, const std::string& v) {
         o.settingsDir = v;
         return !v.empty();
       }},
      {"--render", nullptr, "draw the frames offscreen (EGL, no window), for pictures",
       [](SimOptions& o, const std::string&) { return o.render = true; }},
      {"--screenshot", "FILE", "with --render: save the frame of the --at-frame after it as FILE (PNG); repeatable",
       AddScreenshot},
      {"--at-frame", "N", "the frame (from 1) the --screenshot before it shows; without --frames the run ends there",
       SetAtFrame, "a frame number from 1 to 2147483647"},
      {"--size", "WxH", "the game screen's pixels (540x960), and so the pictures' with --render",
       [](SimOptions& o, const std::string& v) { return o.sizeSet = ParseSize(v, o.width, o.height); },
       "width and height from 64 to 8192"},
  };
  return options;
}

// The pictures pair up, fall within the run and need --render.
bool CheckPictures(const SimOptions& options, std::string& error) {
  if (!options.render && !options.pictures.empty()) {
    error = "--screenshot needs --render";
    return false;
  }
  for (const SimPicture& picture : options.pictures) {
    if (picture.path.empty()) {
      error = "--at-frame " + std::to_string(picture.frame) + " has no --screenshot FILE before it";
      return false;
    }
    if (picture.frame == 0) {
      error = "--screenshot " + picture.path + " has no --at-frame N after it";
      return false;
    }
    if (options.framesSet && picture.frame > options.frames) {
      error = "--at-frame " + std::to_string(picture.frame) + " is after the run's last frame (--frames " +
              std::to_string(options.frames) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string SimOptionHelp() {
  std::string help;
  for (const SimOption& option : Options()) {
    std::string left = std::string("  ") + option.flag + (option.valueName ? std::string(" ") + option.valueName : "");
    left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
    help += left + option.help + "\n";
  }
  return help;
}

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    const SimOption* option = nullptr;
    for (const SimOption& candidate : Options())
      if (flag == candidate.flag) option = &candidate;
    if (option == nullptr) {
      error = "unknown option " + flag;
      return false;
    }
    std::string value;
    if (option->valueName != nullptr) {
      if (i + 1 >= args.size()) {
        error = "missing value after " + flag;
        return false;
      }
      value = args[++i];
    }
    if (!option->set(options, value)) {
      error = "bad value for " + flag + ": " + value;
      if (!option->hint.empty()) error += " (" + option->hint + ")";
      return false;
    }
  }
  return CheckPictures(options, error);
}

int RunSim(const std::vector<std::string>& args) {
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
  if (options.setLogLevel) engine::Log::SetMinLevel(options.logLevel);

  // A replay brings its own seed and frame time, and replaces the bot.
  std::optional<InputScript> script;
  if (!options.replayPath.empty()) {
    std::ifstream in(options.replayPath);
    if (!in) {
      std::fprintf(stderr, "roadfill sim: cannot read %s\n", options.replayPath.c_str());
      return 2;
    }
    script = InputScript::Parse(in, error);
    if (!script) {
      std::fprintf(stderr, "roadfill sim: %s: %s\n", options.replayPath.c_str(), error.c_str());
      return 2;
    }
    options.seed = script->Header().seed;
    options.dt = script->Header().dt;
    options.bot = false;
  }

  // --render: the GL context comes first, so a machine without one is told so before
  // anything runs; it outlives the session, whose meshes the renderer holds on the GPU.
  std::optional<SimPictures> pictures;
  if (options.render) {
    pictures.emplace(options.pictures);
    if (!pictures->Open(options.width, options.height, error)) {
      std::fprintf(stderr, "roadfill sim: --render needs an OpenGL ES 3 context: %s\n", error.c_str());
      return 4;
    }
  }

  // The content is loaded and checked as a whole before anything starts: bad content
  // stops the run here, one line per problem.
  GameSession session({options.content, options.settingsDir, options.seed, {}});
  // The screen from the first frame on: the cameras, the overlay, the bot's taps and
  // a record's positions are all in its pixels, and the pictures show it.
  if (options.sizeSet) session.GetApp().Resize(options.width, options.height, 1.0f);
  // --audio-out: the sounds go to a mixer that keeps them on the game clock, installed
  // before the scene starts so the sound bank hands it its clips.
  std::optional<engine::OfflineMixer> mixer;
  std::optional<engine::ScopedServices> mixerInstalled;
  if (!options.audioOutPath.empty()) {
    if (!std::ofstream(options.audioOutPath, std::ios::binary | std::ios::trunc)) {
      std::fprintf(stderr, "roadfill sim: cannot write %s\n", options.audioOutPath.c_str());
      return 2;
    }
    mixer.emplace([&session] { return session.GetEngine().Clock().Now(); });
    mixer->KeepOnly(options.audioOnly);
    engine::ServiceSet services;
    services.audio = &*mixer;
    mixerInstalled.emplace(services);
  }
  std::string problems;
  if (!session.Boot(problems)) {
    std::fputs(problems.c_str(), stderr);
    std::fprintf(stderr, "roadfill sim: the content was refused\n");
    return 1;
  }

  std::optional<Bot> bot;
  if (options.bot) bot.emplace(session.Pointer(), Bot::Options{!options.botTapsOnly});
  std::ofstream recordFile;
  std::optional<InputRecorder> recorder;
  if (!options.recordPath.empty()) {
    recordFile.open(options.recordPath, std::ios::trunc);
    if (!recordFile) {
      std::fprintf(stderr, "roadfill sim: cannot write %s\n", options.recordPath.c_str());
      return 2;
    }
    const bool touch = bot.has_value() || session.Pointer().State().touchSupported;
    recorder.emplace(recordFile, InputHeader{options.seed, options.dt, touch});
  }
  OutcomeWatcher watcher;
  // With --levels the run lasts until that many outcomes, within a generous budget
  // (a stuck run must still end); a replay lasts as long as its file says.
  long long budget = options.levels > 0 && !options.framesSet ? 40000LL * options.levels : options.frames;
  if (script && !options.framesSet) budget = static_cast<long long>(script->LastFrame());
  // Without --frames a run with pictures lasts until its last one.
  long long lastPicture = 0;
  for (const SimPicture& picture : options.pictures) lastPicture = std::max(lastPicture, picture.frame);
  if (lastPicture > 0 && !options.framesSet) {
    budget = options.levels > 0 || script ? std::max(budget, lastPicture) : lastPicture;
    if (options.levels == 0 && !script) options.frames = static_cast<int>(lastPicture);
  }
  const bool printOutcomes = options.levels > 0 || script.has_value();
  int outcomes = 0;
  // --stats: the memory at these outcomes shows whether level builds and teardowns leak.
  auto printStats = [&](const std::string& when) {
    if (options.stats) std::fprintf(stderr, "%s\n", ResidentMemoryLine(when).c_str());
  };
  engine::HeadlessLoop::Hooks hooks;
  bool pictureFailed = false;
  hooks.beforeFrame = [&](std::uint64_t frame) {
    if (script) script->Apply(frame, session.Pointer());
    if (bot) bot->BeforeFrame();
    if (recorder) recorder->Record(frame, session.Pointer().State());
    if (pictures) pictures->BeforeFrame(frame, session.GetEngine());
  };
  hooks.afterFrame = [&](std::uint64_t frame) {
    if (pictures && !pictures->AfterFrame(frame, error)) {
      pictureFailed = true;
      return false;
    }
    if (options.stats && pictures) {
      if (const std::optional<engine::RenderStats> drawn = pictures->DrawnFrameStats())
        std::printf("%s\n", drawn->ToJson(frame).c_str());
    }
    std::optional<Outcome> outcome = watcher.AfterFrame();
    if (!outcome) return true;
    if (printOutcomes) std::printf("%s\n", outcome->ToJson().c_str());
    if (++outcomes == 50 || outcomes == 500) {
      std::fflush(stdout);  // the line lands after the outcome it follows
      printStats("after " + std::to_string(outcomes) + " level outcomes");
    }
    return !(options.levels > 0 && outcomes >= options.levels);
  };
  const std::uint64_t frame =
      engine::HeadlessLoop::Run(session.GetApp(), static_cast<std::uint64_t>(budget), options.dt, hooks);
  std::fflush(stdout);
  printStats("at exit (" + std::to_string(frame) + " frames, " + std::to_string(outcomes) + " level outcomes)");
  if (options.stats && pictures) std::printf("{\"maximum\":%s}\n", pictures->Maximum().ToJson().c_str());
  if (recorder) {
    // A full disk or a broken pipe shows only in the stream's state: a record that was
    // not written whole is a failed run.
    recorder->Finish(frame);
    recordFile.close();
    if (!recordFile) {
      std::fprintf(stderr, "roadfill sim: cannot write %s\n", options.recordPath.c_str());
      return 2;
    }
  }
  if (mixer && !engine::WavFile::Write(options.audioOutPath, mixer->Render(), engine::Audio::kSampleRate)) {
    std::fprintf(stderr, "roadfill sim: cannot write %s\n", options.audioOutPath.c_str());
    return 2;
  }
  if (pictureFailed) {
    std::fprintf(stderr, "roadfill sim: %s\n", error.c_str());
    return 2;
  }
  if (std::optional<SimPicture> missed = pictures ? pictures->Missed() : std::nullopt) {
    std::fprintf(stderr, "roadfill sim: the run ended at frame %llu, before the picture at frame %lld (%s)\n",
                 static_cast<unsigned long long>(frame), missed->frame, missed->path.c_str());
    return 3;
  }
  if (script && options.levels == 0) return 0;
  if (options.levels > 0) {
    if (outcomes < options.levels) {
      std::fprintf(stderr, "roadfill sim: %d of %d outcomes in %lld frames\n", outcomes, options.levels, budget);
      return 3;
    }
    return 0;
  }

  std::printf("sim: %d frames at dt %g s (seed %llu), %.3f s of game time\n", options.frames, options.dt, options.seed,
              session.GetEngine().Clock().Now());
  if (Level* level = Level::Instance()) {
    const Field* field = level->Field();
    std::printf("level %d: %s\n", level->CurrentLevel() + 1,
                field != nullptr ? (field->Object().Name() + ", " + std::to_string(field->HolesTotal()) + " holes, " +
                                    std::to_string(field->HolesFilled()) + " filled")
                                       .c_str()
                                 : "not built yet");
  }
  return 0;
}

}  // namespace game
