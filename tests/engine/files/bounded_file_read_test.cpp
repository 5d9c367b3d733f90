// Every whole-file read of the game goes through ReadFileBounded: what is not a regular
// file within the limit is refused at once, with a reason, and never read into memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/files/BoundedFileRead.h"

namespace {

using engine::FileReadStatus;
using engine::ReadFileBounded;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(BoundedFileRead, AFileWithinTheLimitIsReadWhole) {
  TempDir dir;
  const std::string bytes = std::string("{\"a\": 1}\n") + std::string(3, '\0') + "\xff tail";
  WriteFile(dir / "file.json", bytes);
  std::string text = "old";
  ASSERT_TRUE(ReadFileBounded(dir / "file.json", text));
  EXPECT_EQ(text, bytes);

  // Exactly at a limit is fine; one byte past it is not, and the text is left alone.
  EXPECT_TRUE(ReadFileBounded(dir / "file.json", text, bytes.size()));
  text = "old";
  const engine::FileReadResult over = ReadFileBounded(dir / "file.json", text, bytes.size() - 1);
  EXPECT_EQ(over.status, FileReadStatus::tooLarge);
  EXPECT_EQ(text, "old");
}

TEST(BoundedFileRead, WhatIsNoRegularFileWithinTheLimitIsRefusedWithAReason) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.json");
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);  // no writer: a plain open would wait for ever
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::filesystem::create_symlink(dir / "loop.json", dir / "loop.json");
  WriteFile(dir / "huge.json", "{}");
  std::filesystem::resize_file(dir / "huge.json", engine::kMaxReadFileBytes + 1);  // sparse: costs no disk

  struct Case {
    const char* name;
    FileReadStatus status;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.json", FileReadStatus::missing, "no such file"},
      {"folder.json", FileReadStatus::notRegularFile, "it is a folder, not a file"},
      {"pipe.json", FileReadStatus::notRegularFile, "not a regular file (a device, a pipe or a socket)"},
      {"zero.json", FileReadStatus::notRegularFile, "not a regular file (a device, a pipe or a socket)"},
      {"loop.json", FileReadStatus::unreadable, "Too many levels of symbolic links"},
      {"huge.json", FileReadStatus::tooLarge, "larger than the 16 MiB a game file may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "untouched";
    const engine::FileReadResult result = ReadFileBounded(dir / c.name, text);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(text, "untouched");
  }
  std::string text;
  EXPECT_EQ(ReadFileBounded("/dev/urandom", text).status, FileReadStatus::notRegularFile);
}

}  // namespace
