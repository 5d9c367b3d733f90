#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The most any file the game reads whole may hold: a content file (a template, a
// level, the scene), an input file for --replay, the saved settings. The shipped
// files are a few kilobytes; a recording of a hundred bot levels about 2 MB.
inline constexpr std::uintmax_t kMaxReadFileBytes = 16u * 1024u * 1024u;
inline constexpr const char* kMaxReadFileText = "16 MiB";

enum class FileReadStatus {
  ok,
  missing,         // no such file (or a folder on its path is missing)
  notRegularFile,  // a folder, a device such as /dev/zero, a pipe or a socket
  tooLarge,        // holds, or grew while read to, more than the limit
  unreadable,      // the system refused (permissions, an I/O error)
};

struct FileReadResult {
  FileReadStatus status = FileReadStatus::ok;
  // What went wrong, in a few words that follow "cannot read FILE: ", empty when ok.
  std::string reason;

  explicit operator bool() const { return status == FileReadStatus::ok; }
};

// The one way the game reads a whole file: text gets the file's bytes when it is a
// regular file of at most limit bytes. Anything else is refused before it is read
// (a special file never ends or never answers), and a file is never read past the
// limit, so a bad path costs neither memory nor time.
FileReadResult ReadFileBounded(const std::filesystem::path& path, std::string& text,
                               std::uintmax_t limit = kMaxReadFileBytes);

}  // namespace engine
