#pragma once

#include <optional>
#include <string>

namespace game {

// The process's resident memory (VmRSS in /proc/self/status) in megabytes, or nullopt
// where the system does not say (no /proc).
std::optional<double> ResidentMegabytes();

// One line for roadfill sim --stats: "roadfill sim: memory after 50 level outcomes:
// VmRSS 41.2 MB" (when is "after 50 level outcomes" or "at exit"), or "VmRSS unknown
// (...)" where the system does not say.
std::string ResidentMemoryLine(const std::string& when);

}  // namespace game
