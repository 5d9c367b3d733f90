/*
 * Locates the content folder from the running executable's real path through Linux's
 * /proc/self/exe, and accepts it only when scene.json is a regular file inside.
 */
#include "engine/backend/native/ProgramFolder.h"

#include <system_error>

namespace engine {

std::filesystem::path ContentBesideProgram() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};
  const std::filesystem::path content =
      (program.parent_path() / ".." / "share" / "roadfill" / "content").lexically_normal();
  return std::filesystem::is_regular_file(content / "scene.json", error) ? content : std::filesystem::path();
}

}  // namespace engine
