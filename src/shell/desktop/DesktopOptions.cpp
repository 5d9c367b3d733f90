/*
 * Turns the command line into DesktopOptions by way of one table, which also produces the help
 * text, so the two can't drift apart. The table judges each option by itself; a rule that joins
 * two options is checked after it has run.
 */
#include "shell/desktop/DesktopOptions.h"

#include "shell/OptionTable.h"

namespace game {

namespace {

// roadfill-desktop's options, one row each (roadfill-desktop --help prints them in this order).
const OptionTable<DesktopOptions>& Options() {
  // Built on the first call and shared by parsing and help from then on. The --bot-taps-only row
  // sets bot as well, so it works without --bot beside it.
  static const OptionTable<DesktopOptions> options = {
      {"--size", "WxH", "window size in screen points (540x960), each side from 64 to 4096",
       [](DesktopOptions& o, const std::string& v) { return ParseSize(v, o.width, o.height); }, ScreenSideRange()},
      {"--bot", nullptr, "the bot plays (taps the screens, steers the joystick)", Switch(&DesktopOptions::bot)},
      {"--bot-taps-only", nullptr, "with --bot: taps the screens only",
       [](DesktopOptions& o, const std::string&) { return o.bot = o.botTapsOnly = true; }},
      {"--frames", "N", "stop after N frames, 1 to 2147483647 (default: when the window closes)",
       Number(&DesktopOptions::frames, 1, 2147483647)},
      {"--screenshot", "FILE", "write the last frame to FILE (PNG)", NonEmpty(&DesktopOptions::screenshot)},
      {"--offscreen", nullptr, "no window: draw with EGL at 1/60 s a frame (needs --frames)",
       Switch(&DesktopOptions::offscreen)},
      {"--stats", nullptr, "print each frame's draw calls, instances and triangles, and their maximum at exit",
       Switch(&DesktopOptions::stats)},
      {"--hidden", nullptr, "open the window hidden (scripted runs)", Switch(&DesktopOptions::hidden)},
      {"--seed", "N", "seed of the game's random source, 1 to 18446744073709551615 (default, or 0: the clock)",
       Number(&DesktopOptions::seed)},
      {"--content", "DIR", "content tree to boot", NonEmpty(&DesktopOptions::content)},
      {"--settings-dir", "DIR", "keep saved settings in DIR (default: ~/.config/roadfill)",
       NonEmpty(&DesktopOptions::settingsDir)},
  };
  return options;
}

}  // namespace

std::string DesktopOptionHelp() { return Options().Help(); }

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::string& error) {
  if (!Options().Parse(args, options, error)) return false;
  // The --frames row accepts nothing below 1, so 0 means the option was not given. Without a
  // window there is nothing to close, and the frame count is the run's only end.
  if (options.offscreen && options.frames == 0) {
    error = "--offscreen needs --frames N";
    return false;
  }
  return true;
}

}  // namespace game
