#include "shell/headless/ProcessMemory.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace game {

std::optional<double> ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    double kilobytes = 0.0;
    std::string unit;
    if (fields >> kilobytes >> unit && unit == "kB") return kilobytes / 1024.0;
    return std::nullopt;
  }
  return std::nullopt;
}

std::string ResidentMemoryLine(const std::string& when) {
  const std::optional<double> megabytes = ResidentMegabytes();
  char figure[64] = "unknown (this system has no /proc/self/status)";
  if (megabytes) std::snprintf(figure, sizeof figure, "%.1f MB", *megabytes);
  return "roadfill sim: memory " + when + ": VmRSS " + figure;
}

}  // namespace game
