/*
 * Writes the bytes in a loop until none are left, then closes the file. Since opening truncates
 * it, a failure part way leaves a shortened file behind.
 */
#include "engine/files/CheckedFileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool WriteFileChecked(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  const auto fail = [&](int code) {
    error = "cannot write " + path.string() + ": " + std::strerror(code);
    return false;
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // The code is picked before close() can change errno; a write of 0 bytes sets none, so it is
      // reported as a full disk.
      const int code = written < 0 ? errno : ENOSPC;
      ::close(fd);
      return fail(code);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // Some file systems report a lost write only here.
  if (::close(fd) != 0) return fail(errno);
  return true;
}

}  // namespace engine
