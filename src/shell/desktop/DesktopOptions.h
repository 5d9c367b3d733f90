#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The desktop game's command line (roadfill-desktop --help).
struct DesktopOptions {
  int width = 540;  // window size in screen points (portrait)
  int height = 960;
  bool bot = false;
  bool botTapsOnly = false;
  long long frames = 0;              // 0: until the window closes
  std::filesystem::path screenshot;  // written after the last frame
  bool offscreen = false;            // no window: frames drawn with EGL at a fixed frame time
  bool stats = false;
  bool hidden = false;
  std::uint64_t seed = 0;  // 0: from the clock
  std::filesystem::path content;
  std::filesystem::path settingsDir;  // empty: the user's config directory
};

// false with a one-line reason in error. New options are one row in DesktopOptions.cpp's table.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);
std::string DesktopOptionHelp();

}  // namespace game
