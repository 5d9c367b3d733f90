#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes bytes to path (created or truncated) and closes it, checking every step: a
// full disk, a device that refuses writes (/dev/full) or a failed close is a failure
// with the system's reason in error ("cannot write FILE: No space left on device"),
// never a file reported written that is not. For pictures, sounds and recordings;
// saved settings are written atomically instead (backend/native/AtomicFile.h).
bool WriteFileChecked(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace engine
