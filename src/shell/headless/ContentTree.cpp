/*
 * Finds the content tree a file belongs to and loads such a tree with chosen files laid over it.
 * Paths are normalised before they are compared, so different spellings of one place agree.
 * Loading first sorts the given files into those inside the tree and those outside, then reads the
 * tree without whatever the outside files replace, adds these, and builds the library once at the
 * end.
 */
#include "shell/headless/ContentTree.h"

#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/ContentDirectory.h"
#include "game/GameContent.h"

namespace leveltools {

namespace {

// weakly_canonical resolves links and dots even if the path's tail does not exist. When it fails,
// the path is tidied by its text alone, so a usable path comes back either way.
std::filesystem::path Normal(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
  return error ? path.lexically_normal() : absolute;
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
  const std::filesystem::path relative = Normal(file).lexically_relative(Normal(root));
  // A path that has to climb out of root starts with "..": for root /a/content, the file /a/x.json
  // gives ../x.json and is outside. An empty result means that no relative path exists between the
  // two.
  return !relative.empty() && *relative.begin() != "..";
}

// What the game reads of a tree: scene.json, and the *.json files directly in
// templates/ and levels/.
bool IsReadByTheGame(const std::filesystem::path& file, const std::filesystem::path& root) {
  const std::filesystem::path relative = Normal(file).lexically_relative(Normal(root));
  // Split into its parts, levels/a.json has two and passes, while levels/old/a.json has three and
  // does not.
  std::vector<std::filesystem::path> parts(relative.begin(), relative.end());
  if (parts.size() == 1) return parts[0] == "scene.json";
  return parts.size() == 2 && (parts[0] == "templates" || parts[0] == "levels") && parts[1].extension() == ".json";
}

}  // namespace

std::optional<std::filesystem::path> FindContentRoot(const std::filesystem::path& file) {
  std::error_code error;
  for (std::filesystem::path dir = Normal(file).parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::is_regular_file(dir / "scene.json", error) &&
        (std::filesystem::is_directory(dir / "templates", error) ||
         std::filesystem::is_directory(dir / "levels", error))) {
      // Name files as the user wrote them when the tree lies below the working folder.
      std::error_code noCwd;
      // With the working folder /a, a tree at /a/content is returned as "content"; one at
      // /b/content would need ".." and stays absolute.
      const std::filesystem::path relative = dir.lexically_relative(Normal(std::filesystem::current_path(noCwd)));
      return !relative.empty() && *relative.begin() != ".." ? relative : dir;
    }
    // The parent of a root path is that same path, so without this stop the loop would never end.
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

bool LoadTreeWith(game::GameContent& content, const std::filesystem::path& root,
                  const std::vector<std::filesystem::path>& files) {
  std::set<std::string> replacedNames;
  bool replacesScene = false;
  std::vector<std::filesystem::path> outside;
  engine::ContentLibrary& library = content.Library();
  for (const auto& file : files) {
    if (IsInside(file, root)) {
      // Checked as part of the tree; a file the game would never read is no content.
      if (!IsReadByTheGame(file, root))
        library.AddProblem({file.generic_string(), "", "",
                            "the game never reads this file: a tree's content is its scene.json and the *.json "
                            "files directly in its templates/ and levels/"});
      continue;
    }
    outside.push_back(file);
    if (file.filename() == "scene.json")
      replacesScene = true;
    else
      replacedNames.insert(file.stem().string());
  }

  // The tree as it is, but for what the outside files replace.
  engine::AddContentDirectory(library, root, [&](const std::filesystem::path& path) {
    // True leaves the file out of the tree. Only the scene.json directly in root counts as the
    // scene; other files go by their stem, so an outside boss.json hides levels/boss.json.
    return path.filename() == "scene.json" && path.parent_path() == root
               ? replacesScene
               : replacedNames.count(path.stem().string()) != 0;
  });
  for (const auto& file : outside) {
    std::string text;
    if (const engine::FileReadResult read = engine::ReadTextFile(file, text); !read) {
      library.AddProblem({file.generic_string(), "", "", "cannot read the file: " + read.reason});
      continue;
    }
    if (file.filename() == "scene.json")
      library.AddSceneFile(file.generic_string(), text);
    else
      library.AddTemplateFile(file.generic_string(), text);
  }
  return library.Build();
}

}  // namespace leveltools
