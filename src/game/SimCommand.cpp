#include "game/SimCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/native/NativeServices.h"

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

}  // namespace

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) {
      error = "missing value after " + flag;
      return false;
    }
    const std::string& value = args[++i];
    bool ok = false;
    if (flag == "--frames") {
      ok = ParseNumber(value, options.frames) && options.frames >= 0;
    } else if (flag == "--dt") {
      ok = ParseNumber(value, options.dt) && std::isfinite(options.dt) && options.dt >= 0.0;
    } else if (flag == "--seed") {
      ok = ParseNumber(value, options.seed);
    } else if (flag == "--settings-dir") {
      options.settingsDir = value;
      ok = !value.empty();
    } else {
      error = "unknown option " + flag;
      return false;
    }
    if (!ok) {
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
    std::fprintf(stderr, "roadfill sim: %s\nusage: roadfill sim [--frames N] [--dt S] [--seed N] [--settings-dir DIR]\n",
                 error.c_str());
    return 2;
  }
  engine::NativeServices services(options.settingsDir);  // outlives the scene
  engine::HeadlessBackend backend(options.seed);
  backend.Run(options.frames, options.dt);
  std::printf("sim: %d frames at dt %g s (seed %llu), %.3f s of game time\n", options.frames, options.dt,
              options.seed, backend.GetEngine().Clock().Now());
  return 0;
}

}  // namespace game
