/*
 * Picks the settings path from two environment values; the overload without arguments only reads
 * the environment and passes the values on.
 */
#include "engine/backend/native/UserSettingsDirectory.h"

#include <cstdlib>

namespace engine {

std::filesystem::path UserSettingsDirectory(const char* xdgConfigHome, const char* home) {
  // XDG: a relative $XDG_CONFIG_HOME is invalid and must be ignored.
  if (xdgConfigHome != nullptr && std::filesystem::path(xdgConfigHome).is_absolute())
    return std::filesystem::path(xdgConfigHome) / "roadfill";
  // A relative HOME is skipped too, so the result is either absolute or empty.
  if (home != nullptr && std::filesystem::path(home).is_absolute())
    return std::filesystem::path(home) / ".config" / "roadfill";
  return {};
}

std::filesystem::path UserSettingsDirectory() {
  return UserSettingsDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace engine
