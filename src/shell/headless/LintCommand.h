#pragma once

#include <string>
#include <vector>

namespace leveltools {

// roadfill lint [--content DIR] FILE...: loads the content tree each file belongs to
// (for files from elsewhere: DIR, by default the nearest content/ at or above the
// working folder) with the files laid over it, and prints every problem, one line
// each (exit 1), or "ok".
int RunLint(const std::vector<std::string>& args);

}  // namespace leveltools
