// The content pack (roadfill pack, read by the web build): the shipped tree packs and
// reads back as the folder reads, a pack names its files and their problems as the
// folder's, and a pack that is damaged, cut or made by hand is refused with why.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/content/ContentDirectory.h"
#include "engine/content/ContentPack.h"
#include "engine/content/JsonText.h"
#include "game/GameContent.h"
#include "shell/headless/PackCommand.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// The folder comes from a macro that the build has to define; the tests read it and change only
// copies of it.
const std::filesystem::path kShipped = ROADFILL_CONTENT_DIR;

// A pack whose checksum is right for whatever bytes it is given (body without checksum).
std::string WithChecksum(std::string body) {
  // 32-bit FNV-1a, worked out here apart from the engine, so a change to the engine's checksum
  // makes the hand-made packs below fail for the wrong reason until this follows it.
  std::uint32_t hash = 2166136261u;
  // Without the cast a byte of 0x80 or more could be sign-extended where char is signed, and would
  // flip the upper 24 bits of the hash as well.
  for (char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // Appended low byte first: a hash of 0x01020304 is written as 04 03 02 01. The loop above has
  // finished by then, so the checksum does not cover itself.
  for (int shift = 0; shift < 32; shift += 8) body.push_back(static_cast<char>((hash >> shift) & 0xFFu));
  return body;
}

// Cuts the four bytes that WithChecksum appends, so a test can change a real pack's body and seal
// it again. The pack must hold at least four bytes, or the subtraction wraps.
std::string WithoutChecksum(const std::string& pack) { return pack.substr(0, pack.size() - 4); }

// What the game's library says of a tree read one way or the other.
std::string ProblemsOf(const engine::ContentTreeRead& tree) {
  // A fresh library each time, so nothing carries over between the readings compared. Build's
  // result is not needed: the text is empty when there are no problems.
  game::GameContent content;
  engine::AddContentFiles(content.Library(), tree);
  content.Library().Build();
  return content.ProblemText();
}

TEST(ContentPack, TheShippedTreeReadsBackFromItsPackAsFromItsFolder) {
  const engine::ContentTreeRead folder = engine::ReadContentDirectory(kShipped);
  // Were the folder itself read with problems, the comparison below would prove little.
  ASSERT_TRUE(folder.problems.empty());
  TempDir dir;
  // The pack beside where the folder would be: its files are named as the folder's.
  const std::filesystem::path pack = dir / "content.pack";
  WriteFile(pack, engine::PackContentFiles(folder.files));
  const engine::ContentTreeRead packed = engine::ReadContentPack(pack);
  ASSERT_TRUE(packed.problems.empty()) << packed.problems[0].ToString();
  // Must stop the test on a mismatch, because the loop indexes both lists by the same number. It
  // also means that the order of files is kept.
  ASSERT_EQ(packed.files.size(), folder.files.size());
  for (std::size_t i = 0; i < folder.files.size(); ++i) {
    EXPECT_EQ(packed.files[i].treePath, folder.files[i].treePath);
    EXPECT_EQ(packed.files[i].text, folder.files[i].text);
    // The shown path is the pack's path without its extension, then the place in the tree:
    // content.pack and scene.json give content/scene.json, though no such folder exists here.
    EXPECT_EQ(packed.files[i].shownPath, (dir / "content" / folder.files[i].treePath).generic_string());
  }
  EXPECT_EQ(ProblemsOf(packed), "");
}

TEST(ContentPack, ABrokenFileIsNamedAndExplainedAsOnDisk) {
  TempDir dir;
  const std::filesystem::path root = dir / "content";
  std::filesystem::copy(kShipped, root, std::filesystem::copy_options::recursive);
  // Valid text around one bare word, so the file reads well from disk and fails only when its JSON
  // is parsed.
  WriteFile(root / "templates" / "burger.json", "{ \"Objects\": [ oops ] }");
  const engine::ContentTreeRead folder = engine::ReadContentDirectory(root);
  const std::string onDisk = ProblemsOf(folder);
  // Guards the comparison at the end, which would also hold if both texts were empty.
  ASSERT_NE(onDisk.find("burger.json"), std::string::npos) << onDisk;
  std::filesystem::remove_all(root);  // the pack alone stands for the folder now
  // The texts are still in memory after the folder is gone. Packing takes the broken one as it is,
  // since PackContentFiles does not judge the JSON.
  WriteFile(dir / "content.pack", engine::PackContentFiles(folder.files));
  EXPECT_EQ(ProblemsOf(engine::ReadContentPack(dir / "content.pack")), onDisk);
}

TEST(ContentPack, ADamagedOrHandMadePackIsRefusedWithWhy) {
  const std::string good = engine::PackContentFiles(engine::ReadContentDirectory(kShipped).files);
  std::string flipped = good;
  // Changes a single bit and leaves the length alone, so only the checksum can tell.
  flipped[flipped.size() / 2] ^= 0x20;
  // The count follows the eight header bytes, low byte first: ff ff ff 7f is 0x7fffffff, or
  // 2147483647. The checksum is right, so the reader gets as far as the count.
  const std::string counted = WithChecksum(std::string("RFPACK01") + std::string("\xff\xff\xff\x7f", 4));
  // Packing does not check paths or repeats, which lets the cases below make sealed packs with bad
  // entries that only reading refuses.
  const auto pack = [](std::vector<engine::ContentFile> files) { return engine::PackContentFiles(files); };
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  // The reasons follow the order of the reader's checks: the beginning, the length, the checksum,
  // the count, then file by file. A case must pass the earlier checks to reach its own, hence the
  // fresh checksums. "A count past its files" keeps the eight header bytes, claims 2 files and
  // holds none, so it stops at file 1.
  const std::vector<Case> cases = {
      {"empty", "", "it does not begin as one (made by roadfill pack)"},
      {"another kind of file", "{\"Objects\":[]}", "it does not begin as one (made by roadfill pack)"},
      {"only the header", "RFPACK01", "it ends too soon"},
      {"cut", good.substr(0, good.size() / 3), "its checksum does not match: the file is damaged or cut"},
      {"a byte changed", flipped, "its checksum does not match: the file is damaged or cut"},
      {"a count past the limit", counted, "it claims 2147483647 files, more than the 10000 a pack may hold"},
      {"a count past its files", WithChecksum(WithoutChecksum(pack({})).substr(0, 8) + std::string("\x02\0\0\0", 4)),
       "file 1 of 2 runs past its end"},
      {"bytes after the last file", WithChecksum(WithoutChecksum(good) + "x"), "it holds bytes after its last file"},
      {"a path out of the tree", pack({{"", "../scene.json", "{}"}}),
       "file 1 is no content file's place (scene.json, templates/*.json or levels/*.json)"},
      {"a path in a sub-folder", pack({{"", "templates/a/b.json", "{}"}}),
       "file 1 is no content file's place (scene.json, templates/*.json or levels/*.json)"},
      {"a path of another kind", pack({{"", "levels/notes.txt", "{}"}}),
       "file 1 is no content file's place (scene.json, templates/*.json or levels/*.json)"},
      {"a file twice", pack({{"", "scene.json", "{}"}, {"", "scene.json", "{}"}}), "scene.json is in it twice"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::ContentFile> files;
    std::string error;
    EXPECT_FALSE(engine::UnpackContentFiles(c.bytes, "content", files, error));
    EXPECT_EQ(error, c.why);
    // Holds even when the fault comes late: in "a file twice" the first scene.json is good, yet it
    // is not handed out.
    EXPECT_TRUE(files.empty());
    // Read as the game reads it: one problem naming the pack, nothing of it used.
    WriteFile(dir / "content.pack", c.bytes);
    const engine::ContentTreeRead read = engine::ReadContentPack(dir / "content.pack");
    EXPECT_TRUE(read.files.empty());
    // Stops before problems[0] is read from a list that may be empty.
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].file, (dir / "content.pack").generic_string());
    EXPECT_EQ(read.problems[0].message, std::string("not a sound content pack: ") + c.why);
  }
}

TEST(ContentPack, AMissingPackOrSceneIsAProblemOfItsOwn) {
  TempDir dir;
  const engine::ContentTreeRead missing = engine::ReadContentPack(dir / "content.pack");
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_EQ(missing.problems[0].message, "cannot read the content pack: no such file");
  // A sound pack that only lacks the scene, so the problem is about the tree and not about the
  // pack.
  WriteFile(dir / "content.pack", engine::PackContentFiles({{"", "levels/level01.json", "{}"}}));
  const engine::ContentTreeRead noScene = engine::ReadContentPack(dir / "content.pack");
  ASSERT_EQ(noScene.problems.size(), 1u);
  // Names the place where the scene would be in the folder, unlike a damaged pack, which is named
  // itself.
  EXPECT_EQ(noScene.problems[0].file, (dir / "content" / "scene.json").generic_string());
  EXPECT_EQ(noScene.problems[0].message, "cannot read the scene file: the content pack holds none");
}

// Numbers keep their spelling too: 2.50 is not shortened to 2.5.
TEST(PackCommand, PacksEachTextWithoutItsLayoutAndTheSameJson) {
  // Whitespace goes between tokens only: inside strings, spaces and escapes stay.
  EXPECT_EQ(engine::CompactJsonText("{ \"a b\" : \"x \\\" y\\\\\",\n\t\"c\": [ 1 ,\r\n 2.50 ] }"),
            "{\"a b\":\"x \\\" y\\\\\",\"c\":[1,2.50]}");
  TempDir dir;
  ASSERT_EQ(leveltools::RunPack({"--content", kShipped.string(), "--out", (dir / "content.pack").string()}), 0);
  const engine::ContentTreeRead packed = engine::ReadContentPack(dir / "content.pack");
  const engine::ContentTreeRead folder = engine::ReadContentDirectory(kShipped);
  ASSERT_TRUE(packed.problems.empty());
  ASSERT_EQ(packed.files.size(), folder.files.size());
  std::size_t packedBytes = 0, folderBytes = 0;
  for (std::size_t i = 0; i < folder.files.size(); ++i) {
    std::string error;
    // Compares parsed values, so differences in layout do not count but a changed value would.
    EXPECT_EQ(engine::ParseJsonText(packed.files[i].text, error), engine::ParseJsonText(folder.files[i].text, error))
        << folder.files[i].treePath;
    // JSON strings cannot hold a raw line break, so one found here could only be layout left
    // behind.
    EXPECT_EQ(packed.files[i].text.find('\n'), std::string::npos) << folder.files[i].treePath;
    packedBytes += packed.files[i].text.size();
    folderBytes += folder.files[i].text.size();
  }
  // Asks for a saving of more than a quarter: 1000 bytes must shrink below 750. Multiplying before
  // dividing keeps the rounding small. The bound depends on how much layout the shipped files
  // have.
  EXPECT_LT(packedBytes, folderBytes * 3 / 4);
  EXPECT_EQ(ProblemsOf(packed), "");
}

TEST(PackCommand, BrokenContentIsRefusedAndNothingIsWritten) {
  TempDir dir;
  const std::filesystem::path root = dir / "content";
  std::filesystem::copy(kShipped, root, std::filesystem::copy_options::recursive);
  // First packs the untouched copy, so the refusal below can only come from the file broken after
  // it.
  ASSERT_EQ(leveltools::RunPack({"--content", root.string(), "--out", (dir / "good.pack").string()}), 0);
  EXPECT_TRUE(engine::ReadContentPack(dir / "good.pack").problems.empty());
  WriteFile(root / "levels" / "level01.json", "[");
  // Each capture has to be read back before the next one starts, since googletest allows one
  // stderr capture at a time.
  testing::internal::CaptureStderr();
  const int code = leveltools::RunPack({"--content", root.string(), "--out", (dir / "bad.pack").string()});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("level01.json"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.pack"));
  testing::internal::CaptureStderr();
  // Bad arguments return 2, which a caller can tell from the 1 for broken content.
  EXPECT_EQ(leveltools::RunPack({"--content", root.string()}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("needs --content DIR and --out FILE"), std::string::npos);
}

}  // namespace
