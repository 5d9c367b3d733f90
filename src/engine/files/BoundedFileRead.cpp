/*
 * Reads a whole regular file into a string under a size limit. The path is opened once and the
 * checks and reads all use that descriptor, so the file examined is the file read. Every failure
 * leaves through Failure() with a status and a reason.
 */
#include "engine/files/BoundedFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

FileReadResult Failure(FileReadStatus status, std::string reason) { return {status, std::move(reason)}; }

std::string LimitText(std::uintmax_t limit) {
  return limit == kMaxReadFileBytes ? std::string(kMaxReadFileText) : std::to_string(limit) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

FileReadResult ReadFileBounded(const std::filesystem::path& path, std::string& text, std::uintmax_t limit) {
  // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one forever.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    // Copied at once, because a later library call may overwrite errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Failure(FileReadStatus::missing, "no such file");
    return Failure(FileReadStatus::unreadable, std::strerror(error));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return Failure(FileReadStatus::unreadable, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) {
    return Failure(FileReadStatus::notRegularFile, S_ISDIR(info.st_mode)
                                                       ? "it is a folder, not a file"
                                                       : "not a regular file (a device, a pipe or a socket)");
  }
  // Refused on the reported size first, which also keeps the reserve below within the limit.
  if (static_cast<std::uintmax_t>(info.st_size) > limit)
    return Failure(FileReadStatus::tooLarge, "larger than the " + LimitText(limit) + " a game file may hold");

  std::string read;
  read.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    // A read may bring less than the buffer holds, so the loop runs until it returns 0. With a
    // limit of 100000, reads of 65536 and 34464 bytes just fit; one byte more fails.
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal arrived before any data; nothing was lost, so try again.
      if (errno == EINTR) continue;
      return Failure(FileReadStatus::unreadable, std::strerror(errno));
    }
    if (n == 0) break;
    // A file that grows while it is read stops at the limit all the same.
    if (read.size() + static_cast<std::size_t>(n) > limit)
      return Failure(FileReadStatus::tooLarge, "larger than the " + LimitText(limit) + " a game file may hold");
    read.append(buffer, static_cast<std::size_t>(n));
  }
  // The caller's string is touched only here, so after a failure it still has its old contents.
  text = std::move(read);
  return {};
}

}  // namespace engine
