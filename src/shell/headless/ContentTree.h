#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace game {
class GameContent;
}

namespace leveltools {

// The content tree a file belongs to: the nearest folder at or above it that holds a
// scene.json and a templates/ or levels/ folder, or nothing. (A scene.json alone in a
// folder is a scene to check against another tree, not a tree of its own.)
std::optional<std::filesystem::path> FindContentRoot(const std::filesystem::path& file);

// Loads the tree at root with `files` laid over it: a file inside the tree is read in
// its place; one from elsewhere is added as a template named by its stem, replacing
// the tree's template of that name (a scene.json replaces the scene). True when the
// whole lot builds without problems.
bool LoadTreeWith(game::GameContent& content, const std::filesystem::path& root,
                  const std::vector<std::filesystem::path>& files);

}  // namespace leveltools
