#include "shell/desktop/DesktopOptions.h"

#include <charconv>
#include <functional>

namespace game {

namespace {

template <class T>
bool ParseInteger(const std::string& text, T& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseInteger(text.substr(0, x), width) && ParseInteger(text.substr(x + 1), height) && width >= 64 &&
         height >= 64 && width <= 8192 && height <= 8192;
}

struct DesktopOption {
  const char* flag;
  const char* valueName;  // nullptr: a switch
  const char* help;
  std::function<bool(DesktopOptions&, const std::string&)> set;
};

const std::vector<DesktopOption>& Options() {
  static const std::vector<DesktopOption> options = {
      {"--size", "WxH", "window size in screen points (540x960)",
       [](DesktopOptions& o, const std::string& v) { return ParseSize(v, o.width, o.height); }},
      {"--bot", nullptr, "the bot plays (taps the screens, steers the joystick)",
       [](DesktopOptions& o, const std::string&) { return o.bot = true; }},
      {"--bot-taps-only", nullptr, "with --bot: taps the screens only",
       [](DesktopOptions& o, const std::string&) { return o.bot = o.botTapsOnly = true; }},
      {"--frames", "N", "stop after N frames (default: when the window closes)",
       [](DesktopOptions& o, const std::string& v) { return ParseInteger(v, o.frames) && o.frames > 0; }},
      {"--screenshot", "FILE", "write the last frame to FILE (PNG)",
       [](DesktopOptions& o, const std::string& v) { return !(o.screenshot = v).empty(); }},
      {"--offscreen", nullptr, "no window: draw with EGL at 1/60 s a frame (needs --frames)",
       [](DesktopOptions& o, const std::string&) { return o.offscreen = true; }},
      {"--stats", nullptr, "print each frame's draw calls, instances and triangles, and their maximum at exit",
       [](DesktopOptions& o, const std::string&) { return o.stats = true; }},
      {"--hidden", nullptr, "open the window hidden (scripted runs)",
       [](DesktopOptions& o, const std::string&) { return o.hidden = true; }},
      {"--seed", "N", "seed of the game's random source (default: the clock)",
       [](DesktopOptions& o, const std::string& v) { return ParseInteger(v, o.seed); }},
      {"--content", "DIR", "content tree to boot",
       [](DesktopOptions& o, const std::string& v) { return !(o.content = v).empty(); }},
      {"--settings-dir", "DIR", "keep saved settings in DIR (default: ~/.config/roadfill)",
       [](DesktopOptions& o, const std::string& v) { return !(o.settingsDir = v).empty(); }},
  };
  return options;
}

}  // namespace

std::string DesktopOptionHelp() {
  std::string help;
  for (const DesktopOption& option : Options()) {
    std::string left = std::string("  ") + option.flag + (option.valueName ? std::string(" ") + option.valueName : "");
    left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
    help += left + option.help + "\n";
  }
  return help;
}

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const DesktopOption* option = nullptr;
    for (const DesktopOption& candidate : Options())
      if (args[i] == candidate.flag) option = &candidate;
    if (option == nullptr) {
      error = "unknown option " + args[i];
      return false;
    }
    std::string value;
    if (option->valueName != nullptr) {
      if (i + 1 >= args.size()) {
        error = "missing value after " + args[i];
        return false;
      }
      value = args[++i];
    }
    if (!option->set(options, value)) {
      error = "bad value for " + args[i - (option->valueName != nullptr ? 1 : 0)] + ": " + value;
      return false;
    }
  }
  if (options.offscreen && options.frames == 0) {
    error = "--offscreen needs --frames N";
    return false;
  }
  return true;
}

}  // namespace game
