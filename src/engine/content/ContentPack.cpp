/*
 * Writes a content tree into one byte string and reads it back, refusing whatever does not fit the
 * layout. Packing appends length-prefixed paths and texts, then a hash of everything so far;
 * unpacking checks the magic, the minimum size and that hash before it walks the entries through a
 * bounds-checked reader. Reading from disk wraps the unpacking in a file read and the skip filter,
 * and reports failures as problems in the returned tree.
 */
#include "engine/content/ContentPack.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "engine/files/BoundedFileRead.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "RFPACK01";

std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (char c : bytes) {
    // The cast keeps bytes from 0x80 up positive; where char is signed they would otherwise flip
    // the upper 24 bits too, and the hash would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

void PutU32(std::string& out, std::uint32_t value) {
  // Shifting rather than copying memory gives the same bytes on any machine: 258 is written as 02
  // 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// Reads the pack front to back; every read says whether the bytes were there.
class PackReader {
 public:
  explicit PackReader(std::string_view bytes) : bytes_(bytes) {}

  bool U32(std::uint32_t& value) {
    if (bytes_.size() - at_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return true;
  }
  bool Bytes(std::size_t count, std::string_view& out) {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + count might for a
    // huge count. A failed read leaves at_ where it was.
    if (bytes_.size() - at_ < count) return false;
    out = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }
  std::size_t At() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// scene.json, templates/<name>.json or levels/<name>.json, the name a plain file name.
bool IsTreePath(std::string_view path) {
  if (path == "scene.json") return true;
  for (std::string_view folder : {"templates/", "levels/"}) {
    if (path.substr(0, folder.size()) != folder) continue;
    const std::string_view name = path.substr(folder.size());
    // A bare ".json" has no stem and is refused; "a.json", at 6 characters, is the shortest name
    // that passes.
    if (name.size() <= 5 || name.substr(name.size() - 5) != ".json") return false;
    for (char c : name)
      if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
  }
  return false;
}

}  // namespace

std::string PackContentFiles(const std::vector<ContentFile>& files) {
  std::string out(kMagic);
  PutU32(out, static_cast<std::uint32_t>(files.size()));
  for (const ContentFile& file : files) {
    PutU32(out, static_cast<std::uint32_t>(file.treePath.size()));
    out += file.treePath;
    PutU32(out, static_cast<std::uint32_t>(file.text.size()));
    out += file.text;
  }
  PutU32(out, Fnv1a(out));
  return out;
}

bool UnpackContentFiles(std::string_view bytes, const std::string& shownRoot, std::vector<ContentFile>& unpacked,
                        std::string& error) {
  unpacked.clear();  // a refused pack gives nothing, not its first files
  std::vector<ContentFile> files;
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    error = "it does not begin as one (made by roadfill pack)";
    return false;
  }
  // The checksum first: nothing of a damaged pack is read.
  if (bytes.size() < kMagic.size() + 8) {
    error = "it ends too soon";
    return false;
  }
  // At least 16 bytes are here by now (8 of magic, 4 of count, 4 of checksum), so the two U32
  // calls below whose results are ignored cannot fail.
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  PackReader tail(bytes.substr(body.size()));
  std::uint32_t checksum = 0;
  tail.U32(checksum);
  if (checksum != Fnv1a(body)) {
    error = "its checksum does not match: the file is damaged or cut";
    return false;
  }
  PackReader reader(body.substr(kMagic.size()));
  std::uint32_t count = 0;
  reader.U32(count);
  if (count > kMaxPackedFiles) {
    error = "it claims " + std::to_string(count) + " files, more than the " + std::to_string(kMaxPackedFiles) +
            " a pack may hold";
    return false;
  }
  // Holds views into bytes, which outlives it, so a path is copied only once its entry has passed
  // every check.
  std::set<std::string_view> seen;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t pathSize = 0, textSize = 0;
    std::string_view path, text;
    if (!reader.U32(pathSize) || !reader.Bytes(pathSize, path) || !reader.U32(textSize) ||
        !reader.Bytes(textSize, text)) {
      error = "file " + std::to_string(i + 1) + " of " + std::to_string(count) + " runs past its end";
      return false;
    }
    if (!IsTreePath(path)) {
      error = "file " + std::to_string(i + 1) +
              " is no content file's place (scene.json, templates/*.json or levels/*.json)";
      return false;
    }
    if (!seen.insert(path).second) {
      error = std::string(path) + " is in it twice";
      return false;
    }
    if (textSize > kMaxReadFileBytes) {
      error = std::string(path) + " is larger than the " + kMaxReadFileText + " a game file may hold";
      return false;
    }
    files.push_back({shownRoot + "/" + std::string(path), std::string(path), std::string(text)});
  }
  // At() counts from after the magic, hence the subtraction. A lone scene.json with the text "{}"
  // makes a body of 8 + 4 + 4 + 10 + 4 + 2 = 32 bytes, and the reader must end at 24.
  if (reader.At() != body.size() - kMagic.size()) {
    error = "it holds bytes after its last file";
    return false;
  }
  unpacked = std::move(files);
  return true;
}

// The match is case-sensitive and needs a stem: "a.PACK" is no pack, nor is a file named just
// ".pack", whose extension is empty.
bool IsContentPackPath(const std::filesystem::path& path) { return path.extension() == ".pack"; }

ContentTreeRead ReadContentPack(const std::filesystem::path& pack,
                                const std::function<bool(const std::filesystem::path&)>& skip) {
  ContentTreeRead tree;
  // The folder the pack stands for: "web/content.pack" -> "web/content".
  const std::filesystem::path root = std::filesystem::path(pack).replace_extension();
  std::string bytes, error;
  std::vector<ContentFile> files;
  if (const FileReadResult read = ReadFileBounded(pack, bytes); !read) {
    tree.problems.push_back({pack.generic_string(), "", "", "cannot read the content pack: " + read.reason});
    return tree;
  }
  if (!UnpackContentFiles(bytes, root.generic_string(), files, error)) {
    tree.problems.push_back({pack.generic_string(), "", "", "not a sound content pack: " + error});
    return tree;
  }
  bool hasScene = false;
  for (ContentFile& file : files) {
    // Noted before skip is asked: a scene the caller skips is still in the pack and must not be
    // reported as lacking.
    hasScene = hasScene || file.IsScene();
    if (skip && skip(root / file.treePath)) continue;
    tree.files.push_back(std::move(file));
  }
  if (!hasScene)
    tree.problems.push_back(
        {(root / "scene.json").generic_string(), "", "", "cannot read the scene file: the content pack holds none"});
  return tree;
}

}  // namespace engine
