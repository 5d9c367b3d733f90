/*
 * Writes the contents to a temporary file, syncs and closes it, then renames it over the target.
 * Each step runs only if the earlier ones succeeded, except the close, which also runs after a
 * failure. The first error is the one reported.
 */
#include "engine/backend/native/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    // write may take fewer bytes than asked, so the loop drops what was written and continues with
    // the rest.
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing already written.
void SyncDirectory(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which means the current directory.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error) {
  // The temporary file shares the target's directory because rename cannot cross file systems.
  const std::string pattern = path.string() + ".tmp-XXXXXX";
  // mkstemp fills in the X characters in place, so it needs a writable, NUL-terminated buffer.
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = ErrnoText("cannot create a temporary file beside it");
    return false;
  }
  bool ok = WriteAll(fd, contents);
  if (!ok) error = ErrnoText("cannot write");
  // Synced before the rename, so a crash cannot leave the new name on unwritten data.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = ErrnoText("cannot flush to disk");
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot close");
  }
  if (ok && std::rename(temp.data(), path.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot rename the temporary file over it");
  }
  if (!ok) {
    ::unlink(temp.data());
    return false;
  }
  SyncDirectory(path.parent_path());
  return true;
}

}  // namespace engine
