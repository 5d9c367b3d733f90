#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDirectory.h"

namespace engine {

class ContentLibrary;

// A content tree in one file, packed at build time (roadfill pack): the web build reads
// it in one go in place of walking a folder of files. It holds the files' texts (roadfill
// pack writes them without the whitespace between their tokens: the same JSON), so the
// game builds and checks them as it would the folder, and names them as the folder's
// files (the pack "web/content.pack" stands for the folder "web/content").
//
// The layout, every number a little-endian u32:
//   "RFPACK01"  file count  { path length, path, text length, text } ...  checksum
// The paths are the files' places in the tree (scene.json, templates/<file>.json,
// levels/<file>.json); the checksum is the FNV-1a hash of every byte before it. A pack
// is read whole and checked before anything in it is used: a cut, grown or damaged
// file, a path out of the tree or twice over is refused, with why.
inline constexpr std::size_t kMaxPackedFiles = 10000;

// The pack's bytes for files (their tree paths and texts).
std::string PackContentFiles(const std::vector<ContentFile>& files);

// The files packed in bytes, their shownPath under shownRoot; false with why in error
// (a few words that follow "not a sound content pack: ").
bool UnpackContentFiles(std::string_view bytes, const std::string& shownRoot, std::vector<ContentFile>& files,
                        std::string& error);

// Reads the pack as ReadContentDirectory reads the folder it was made from, skip
// included: a pack that cannot be read or is not sound is one problem naming it (and
// nothing of it is used), a sound one without a scene file a problem for that.
ContentTreeRead ReadContentPack(const std::filesystem::path& pack,
                                const std::function<bool(const std::filesystem::path&)>& skip = {});

// True for a path that names a pack (*.pack) rather than a folder.
bool IsContentPackPath(const std::filesystem::path& path);

}  // namespace engine
