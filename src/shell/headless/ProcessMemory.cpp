/*
 * Takes two measures of the process's memory, the resident pages the kernel reports and the bytes
 * malloc has handed out, and words each as a line of text in which a missing figure reads as
 * unknown.
 */
#include "shell/headless/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <fstream>
#include <sstream>

namespace game {

std::optional<double> ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    // "VmRSS:" is six characters, so what remains is padding, number and unit: "   42188 kB" gives
    // 42188 / 1024, printed as 41.2 MB. Any other unit gives nullopt, not a wrongly scaled figure.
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

std::optional<double> HeapInUseMegabytes() {
  // Under AddressSanitizer the heap is the sanitizer's, which glibc cannot count.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  const struct mallinfo2 info = mallinfo2();
  // glibc counts mapped blocks apart from the arena's, so large allocations would be missed
  // without hblkhd.
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return std::nullopt;
#endif
}

std::string HeapInUseLine(const std::string& when) {
  const std::optional<double> megabytes = HeapInUseMegabytes();
  char figure[64] = "unknown (the C library cannot say)";
  if (megabytes) std::snprintf(figure, sizeof figure, "%.1f MB", *megabytes);
  return "roadfill sim: heap in use " + when + ": " + figure;
}

}  // namespace game
