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

// The C heap in use (malloc's blocks handed out and not freed, mapped ones included) in
// megabytes, or nullopt where the C library cannot say (not glibc, or under
// AddressSanitizer). Headless it is the game's own heap; drawing, the graphics
// driver's allocations are in it too.
std::optional<double> HeapInUseMegabytes();

// The line after the memory line: "roadfill sim: heap in use at exit: 12.3 MB".
std::string HeapInUseLine(const std::string& when);

}  // namespace game
