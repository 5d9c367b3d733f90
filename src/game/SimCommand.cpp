/*
 * Runs the game headless for a set number of frames and prints a summary. One option table drives
 * both the parser and the help text, so an option added there is parsed and listed at once. RunSim
 * parses the arguments, loads the content, makes the services and the engine, builds the scene and
 * runs all frames in one call. It returns 2 for bad arguments, 1 for refused content and 0 after a
 * finished run.
 */
#include "game/SimCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/native/NativeServices.h"
#include "field/Field.h"
#include "game/GameContent.h"
#include "level/Level.h"

namespace game {

namespace {

// The whole text must be a number: "600" passes, "600x" and an empty text do not. Integers out of
// range fail too, as does "-1" for an unsigned type.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars for floating point is missing from some standard libraries we build with.
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // On empty text strtod stops at the start, which is also the end, so the length test alone
    // would let it through. "inf" and "nan" do pass here, which is why --dt checks for a finite
    // value itself.
    if (text.empty() || end != text.c_str() + text.size()) return false;
    value = static_cast<T>(parsed);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports success on "12x" after reading 12, so the end position has to be checked
    // as well.
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

// Takes only the exact names that LogLevelName gives; level is left alone when none matches.
bool ParseLogLevel(const std::string& text, engine::LogLevel& level) {
  for (engine::LogLevel l : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
    if (text == engine::LogLevelName(l)) {
      level = l;
      return true;
    }
  return false;
}

// One option of roadfill sim. An option without a value name is a plain switch and
// is set with an empty value.
struct SimOption {
  const char* flag;
  const char* valueName;
  const char* help;
  // Returns false to refuse the value, but may have stored it by then: "--frames -5" writes -5
  // before the range check fails. Options must not be used after a failed parse.
  std::function<bool(SimOptions&, const std::string&)> set;
};

// Built on the first call and kept for the whole run, so the pointer that ParseSimOptions takes
// into it stays valid.
const std::vector<SimOption>& Options() {
  static const std::vector<SimOption> options = {
      {"--frames", "N", "frames to run (600)",
       [](SimOptions& o, const std::string& v) { return ParseNumber(v, o.frames) && o.frames >= 0; }},
      {"--dt", "S", "frame time in seconds (1/60)",
       [](SimOptions& o, const std::string& v) { return ParseNumber(v, o.dt) && std::isfinite(o.dt) && o.dt >= 0.0; }},
      {"--seed", "N", "seed of the game's random source (1)",
       [](SimOptions& o, const std::string& v) { return ParseNumber(v, o.seed); }},
      {"--content", "DIR", "content tree to boot (the nearest content/ at or above here)",
       [](SimOptions& o, const std::string& v) {
         // An empty DIR is refused because RunSim reads an empty content path as "none given" and
         // looks for the default.
         o.content = v;
         return !v.empty();
       }},
      {"--log-level", "LEVEL", "info, warning or error (info in debug builds, warning in release)",
       [](SimOptions& o, const std::string& v) { return o.setLogLevel = ParseLogLevel(v, o.logLevel); }},
      {"--settings-dir", "DIR", "keep saved settings in DIR (default: in memory)",
       [](SimOptions& o, const std::string& v) {
         o.settingsDir = v;
         return !v.empty();
       }},
  };
  return options;
}

}  // namespace

std::string SimOptionHelp() {
  std::string help;
  for (const SimOption& option : Options()) {
    std::string left = std::string("  ") + option.flag + (option.valueName ? std::string(" ") + option.valueName : "");
    // Pads the left column to 24 characters, or by one space if it is longer: "  --frames N" has
    // 12 and gets 12 more.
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
      // The next argument is taken whatever it looks like: "--seed --dt" fails with --dt as the
      // bad value for --seed. flag still refers to the option, as it was bound before i moved on.
      value = args[++i];
    }
    if (!option->set(options, value)) {
      error = "bad value for " + flag + ": " + value;
      return false;
    }
  }
  return true;
}

int RunSim(const std::vector<std::string>& args) {
  SimOptions options;
  std::string error;
  if (!ParseSimOptions(args, options, error)) {
    std::fprintf(stderr, "roadfill sim: %s\nusage: roadfill sim [options]\n%s", error.c_str(), SimOptionHelp().c_str());
    return 2;
  }
  // Without --log-level the level already in force stays.
  if (options.setLogLevel) engine::Log::SetMinLevel(options.logLevel);

  // The content is loaded and checked as a whole before anything starts: bad content
  // stops the run here, one line per problem.
  if (options.content.empty()) options.content = GameContent::DefaultRoot().string();
  GameContent content;  // outlives the scene, which points into it
  if (!content.Load(options.content)) {
    std::fputs(content.ProblemText().c_str(), stderr);
    std::fprintf(stderr, "roadfill sim: the content in %s was refused\n", options.content.c_str());
    return 1;
  }
  engine::NativeServices services(options.settingsDir);  // outlives the scene
  engine::HeadlessBackend backend(options.seed);
  content.InstantiateScene(backend.GetEngine().GetScene());
  backend.Run(options.frames, options.dt);

  std::printf("sim: %d frames at dt %g s (seed %llu), %.3f s of game time\n", options.frames, options.dt, options.seed,
              backend.GetEngine().Clock().Now());
  // Without a Level instance the second line of the summary is left out.
  if (Level* level = Level::Instance()) {
    const Field* field = level->Field();
    // CurrentLevel counts from 0, so the first level prints as 1. The joined string is a temporary
    // that lives until printf returns, which keeps its c_str valid.
    std::printf("level %d: %s\n", level->CurrentLevel() + 1,
                field != nullptr ? (field->Object().Name() + ", " + std::to_string(field->HolesTotal()) + " holes, " +
                                    std::to_string(field->HolesFilled()) + " filled")
                                       .c_str()
                                 : "not built yet");
  }
  return 0;
}

}  // namespace game
