/*
 * Drives the JSON settings file through its whole life: saving, reading back, and recovery from
 * files that cannot be used. Most tests put something at the path, start a log sink, build a store
 * and then look at the warnings and the directory listing. The sink has to exist before the store,
 * because loading and its warnings happen in the constructor. Values are checked through a second
 * store on the same path, which can know them only from disk. A damaged file is moved to a name
 * with a time in it, never deleted, and the tests compare its contents with what was written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "TempDir.h"
#include "engine/backend/native/FileSettingsStore.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/core/Log.h"
#include "engine/files/BoundedFileRead.h"

namespace {

using engine::CapturingLogSink;
using engine::FileSettingsStore;
using engine::LogLevel;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// A failed stat fails the test but does not stop it; the zeroed struct then makes the result 0.
ino_t Inode(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

TEST(FileSettingsStore, ValuesSurviveANewStore) {
  TempDir dir;
  const auto path = dir / "settings.json";
  // Holds characters that JSON must escape as well as multi-byte UTF-8, so both escaping and plain
  // bytes are tested on the way out and back.
  const std::string tricky = "quote \" backslash \\ newline \n unicode \xc3\xa9\xe2\x82\xac";
  {
    // The inner scope destroys this store before the next one opens, so nothing can depend on two
    // stores sharing a path.
    FileSettingsStore store(path);
    EXPECT_FALSE(store.HasKey("UUID"));
    EXPECT_EQ(store.GetString("UUID"), "");
    store.SetString("UUID", "first");
    store.SetString("UUID", "second");
    store.SetString("note", tricky);
    store.SetString("empty", "");
  }
  FileSettingsStore reread(path);
  EXPECT_EQ(reread.GetString("UUID"), "second");
  EXPECT_EQ(reread.GetString("note"), tricky);
  EXPECT_TRUE(reread.HasKey("empty"));
  EXPECT_FALSE(reread.HasKey("other"));
  EXPECT_TRUE(nlohmann::json::parse(ReadFile(path)).is_object());
}

TEST(FileSettingsStore, WritesMakeTheDirectoryAndLeaveNoTemporaryFile) {
  TempDir dir;
  const auto path = dir.Path() / "nested" / "roadfill" / "settings.json";
  CapturingLogSink log;
  FileSettingsStore store(path);
  // Five new keys make five real writes, which gives a leftover temporary file five chances to
  // show in the listing below.
  for (int i = 0; i < 5; ++i) store.SetString("key" + std::to_string(i), "value");
  EXPECT_TRUE(store.SavesToFile());
  // Creating the two missing directory levels is normal work and logs nothing at any level.
  EXPECT_TRUE(log.Lines().empty());
  std::set<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
    entries.insert(entry.path().filename());
  EXPECT_EQ(entries, std::set<std::string>{"settings.json"});
}

TEST(FileSettingsStore, SettingTheSameValueDoesNotRewriteTheFile) {
  TempDir dir;
  const auto path = dir / "settings.json";
  FileSettingsStore store(path);
  store.SetString("UUID", "abc");
  // Taken after the first set, because the file does not exist before it. Contents alone could not
  // tell a skipped write from a rewrite of the same text.
  const ino_t before = Inode(path);
  store.SetString("UUID", "abc");
  EXPECT_EQ(Inode(path), before);
  // Each real write replaces the file by rename, so a new inode shows it happened.
  store.SetString("UUID", "def");
  EXPECT_NE(Inode(path), before);
}

struct BadFile {
  const char* name;
  std::string contents;
  // GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise a
  // failure would show the struct's raw bytes.
  friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }
};

class FileSettingsStoreBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(FileSettingsStoreBadFile, IsSetAsideWithItsContentsAndTheStoreStartsEmpty) {
  TempDir dir;
  const auto path = dir / "settings.json";
  WriteFile(path, GetParam().contents);
  CapturingLogSink log;

  FileSettingsStore store(path);
  // Also holds for the Truncated case, where the key itself is readable: nothing is salvaged from
  // text that does not parse.
  EXPECT_FALSE(store.HasKey("UUID"));
  const auto warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr(path.string()));

  const auto entries = dir.Entries();
  // A single entry means the bad file was renamed, not copied, and that no new settings.json
  // appears until something is set.
  ASSERT_EQ(entries.size(), 1u);
  const std::string aside = *entries.begin();
  // The suffix is eight digits, T, six digits and Z. The exact name depends on the clock, so its
  // shape is matched and the name is then looked for in the warning.
  EXPECT_TRUE(std::regex_match(aside, std::regex(R"(settings\.json\.corrupt-\d{8}T\d{6}Z)"))) << aside;
  EXPECT_THAT(warnings[0], testing::HasSubstr(aside));
  EXPECT_EQ(ReadFile(dir / aside), GetParam().contents);

  // The next setting starts a fresh file and leaves the set-aside one alone.
  store.SetString("UUID", "fresh");
  EXPECT_EQ(FileSettingsStore(path).GetString("UUID"), "fresh");
  EXPECT_EQ(ReadFile(dir / aside), GetParam().contents);
}

// These spoil the document as a whole: text that is no JSON, text cut off inside a string, a valid
// array where an object is needed, and a stray byte between tokens. Damage confined to one key or
// value belongs in the BadKey suite, where the rest is kept. The names become part of the test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, FileSettingsStoreBadFile,
                         testing::Values(BadFile{"Garbage", "\x01\x02 not json at all"}, BadFile{"Empty", ""},
                                         BadFile{"Truncated", "{\"UUID\": \"0b3e"},
                                         BadFile{"NotAnObject", "[\"UUID\", \"abc\"]"},
                                         BadFile{"InvalidUtf8OutsideAString", "{\"UUID\": \"a\"\xff}"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct BadKey {
  const char* name;
  std::string contents;
  // Matched as a substring of the warning, so it may stop in the middle of a phrase.
  const char* dropped;  // what the warning names
  friend void PrintTo(const BadKey& key, std::ostream* out) { *out << key.name; }
};

class FileSettingsStoreBadKey : public testing::TestWithParam<BadKey> {};

// One odd value costs that key alone: the install's id survives its neighbour, the file
// as it was is kept aside once with one warning, and the kept values are saved anew.
TEST_P(FileSettingsStoreBadKey, IsDroppedAndTheRestKept) {
  TempDir dir;
  const auto path = dir / "settings.json";
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  WriteFile(path, GetParam().contents);
  CapturingLogSink log;

  FileSettingsStore store(path);
  EXPECT_EQ(store.GetString("UUID"), id);
  // Two cases, InvalidUtf8Name and TrailingNulPadding, have no key spelled Muted; for them the
  // warning text and the set-aside file show that the repair took place.
  EXPECT_FALSE(store.HasKey("Muted"));
  const auto warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr(GetParam().dropped));

  const auto entries = dir.Entries();
  // Two entries here, against one for a wholly bad file: the kept values are written back during
  // loading, without waiting for a SetString.
  ASSERT_EQ(entries.size(), 2u);
  // Entries come sorted, and "settings.json" is a prefix of the set-aside name, so it sorts first
  // and the set-aside file is second.
  const std::string aside = *std::next(entries.begin());
  EXPECT_TRUE(std::regex_match(aside, std::regex(R"(settings\.json\.corrupt-\d{8}T\d{6}Z)"))) << aside;
  EXPECT_THAT(warnings[0], testing::HasSubstr(aside));
  EXPECT_EQ(ReadFile(dir / aside), GetParam().contents);

  // The rewritten file is clean: the next start keeps the id and warns of nothing.
  CapturingLogSink again;
  EXPECT_EQ(FileSettingsStore(path).GetString("UUID"), id);
  EXPECT_TRUE(again.Lines().empty());
  // Still two: a repaired file is not set aside a second time.
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// The True case puts the bad key before the id, so keeping the id does not depend on order. In
// InvalidUtf8Value, \xc3 opens a two-byte sequence that \x28 cannot finish; in InvalidUtf8Name,
// \xff never occurs in UTF-8. Both sit inside quotes, so they cost one key and not the document.
// The NUL padding is appended as a std::string because a plain literal would end at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSettingsStoreBadKey,
    testing::Values(
        BadKey{"Number", R"({"UUID": "0f8fad5b-d9cb-469f-a165-70867728950e", "Muted": 5})",
               "\"Muted\" (its value is number"},
        BadKey{"True", R"({"Muted": true, "UUID": "0f8fad5b-d9cb-469f-a165-70867728950e"})",
               "\"Muted\" (its value is boolean"},
        BadKey{"Null", R"({"UUID": "0f8fad5b-d9cb-469f-a165-70867728950e", "Muted": null})", "its value is null"},
        BadKey{"Object", R"({"UUID": "0f8fad5b-d9cb-469f-a165-70867728950e", "Muted": {"a": "b"}})",
               "its value is object"},
        BadKey{"Array", R"({"UUID": "0f8fad5b-d9cb-469f-a165-70867728950e", "Muted": ["1"]})", "its value is array"},
        BadKey{"InvalidUtf8Value", "{\"UUID\": \"0f8fad5b-d9cb-469f-a165-70867728950e\", \"Muted\": \"\xc3\x28\"}",
               "\"Muted\" (its value is not valid UTF-8)"},
        BadKey{"InvalidUtf8Name", "{\"UUID\": \"0f8fad5b-d9cb-469f-a165-70867728950e\", \"M\xffted\": \"1\"}",
               "its name is not valid UTF-8"},
        BadKey{"TrailingNulPadding",
               std::string("{\"UUID\": \"0f8fad5b-d9cb-469f-a165-70867728950e\"}\n") + std::string(512, '\0'),
               "NUL bytes after its text"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FileSettingsStore, ASpecialOrHugeFileIsSetAsideUnread) {
  // A link to a device that never ends, and a file past the read limit: neither is
  // read whole (the first would never end), each is set aside and the start goes on.
  for (const bool huge : {false, true}) {
    SCOPED_TRACE(huge ? "huge" : "/dev/zero");
    TempDir dir;
    const auto path = dir / "settings.json";
    if (huge) {
      WriteFile(path, "{}");
      // Growing the file pads "{}" with NULs to one byte past the limit. That is the same form as
      // TrailingNulPadding, which is repaired, so here the size alone decides.
      std::filesystem::resize_file(path, engine::kMaxReadFileBytes + 1);
    } else {
      std::filesystem::create_symlink("/dev/zero", path);
    }
    CapturingLogSink log;
    FileSettingsStore store(path);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::HasSubstr(huge ? "larger than the 16 MiB" : "not a regular file"));
    store.SetString("UUID", "abc");
    EXPECT_TRUE(store.SavesToFile());
    // Shows that the link was moved away first: a write through it would have gone to the device
    // and this reread would find nothing.
    EXPECT_EQ(FileSettingsStore(path).GetString("UUID"), "abc");
    EXPECT_EQ(dir.Entries().size(), 2u);
  }
}

TEST(FileSettingsStore, TwoBadFilesInARowAreBothKept) {
  TempDir dir;
  const auto path = dir / "settings.json";
  CapturingLogSink log;
  WriteFile(path, "first bad");
  { FileSettingsStore store(path); }
  // This usually falls within the same second as the first, so the time in the name is not enough
  // to keep the two set-aside files apart.
  WriteFile(path, "second bad");
  { FileSettingsStore store(path); }
  // The names depend on the clock, so the contents are compared without regard to order. Equality
  // also proves that no third file is there.
  std::multiset<std::string> contents;
  for (const std::string& name : dir.Entries()) contents.insert(ReadFile(dir / name));
  EXPECT_EQ(contents, (std::multiset<std::string>{"first bad", "second bad"}));
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST(FileSettingsStore, AnUnreadableFileIsSetAside) {
  TempDir dir;
  const auto path = dir / "settings.json";
  // A directory cannot be read as a file even by root, whereas removed read permission would not
  // stop root.
  std::filesystem::create_directory(path);  // a directory where the file should be
  WriteFile(path / "inside", "kept");
  CapturingLogSink log;
  FileSettingsStore store(path);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  store.SetString("UUID", "abc");
  // Works only if the directory has left the path, since a file cannot be renamed over a
  // directory.
  EXPECT_EQ(FileSettingsStore(path).GetString("UUID"), "abc");
  EXPECT_EQ(dir.Entries().size(), 2u);
  for (const std::string& name : dir.Entries()) {
    // The set-aside name is not known in advance, so it is found as the entry that is not
    // settings.json.
    if (name != "settings.json") {
      EXPECT_EQ(ReadFile(dir / name / "inside"), "kept");
    }
  }
}

TEST(FileSettingsStore, AnUnwritableLocationWarnsOnceAndKeepsValuesInMemory) {
  TempDir dir;
  // A regular file in the middle of the path makes creating directories fail for any user, root
  // included.
  WriteFile(dir / "blocker", "a file, so nothing can be made under it");
  const auto path = dir.Path() / "blocker" / "roadfill" / "settings.json";
  CapturingLogSink log;
  FileSettingsStore store(path);
  EXPECT_TRUE(log.Lines().empty());  // nothing saved yet is not a fault

  store.SetString("UUID", "abc");
  store.SetString("UUID", "def");
  store.SetString("other", "x");
  // Turns false once a save has failed; the values set before and after that stay readable from
  // memory.
  EXPECT_FALSE(store.SavesToFile());
  EXPECT_EQ(store.GetString("UUID"), "def");
  EXPECT_EQ(store.GetString("other"), "x");
  const auto warnings = log.Texts(LogLevel::Warning);
  // Three failed saves, one warning: a store that cannot save does not repeat itself with each
  // set.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr(path.string()));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"blocker"});
}

}  // namespace
