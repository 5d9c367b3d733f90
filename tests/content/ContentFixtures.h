#pragma once

#include <filesystem>
#include <string>

#include "engine/content/ContentDirectory.h"
#include "engine/content/ContentLibrary.h"

namespace content_fixtures {

// tests/content/fixtures/<relative>
inline std::filesystem::path FixturePath(const std::string& relative) {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures" / relative;
}

// The repository's shipped content folder.
inline std::filesystem::path ShippedContent() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

inline std::string ReadFixture(const std::string& relative) {
  std::string text;
  engine::ReadTextFile(FixturePath(relative), text);
  return text;
}

// Adds fixtures/<tree>'s templates and levels (and its scene unless told not to),
// named in problems as "<tree>/<folder>/<file>".
inline void AddFixtureTree(engine::ContentLibrary& library, const std::string& tree, bool withScene = true) {
  if (withScene) library.AddSceneFile(tree + "/scene.json", ReadFixture(tree + "/scene.json"));
  for (const char* folder : {"templates", "levels"})
    for (const auto& item : std::filesystem::directory_iterator(FixturePath(tree) / folder)) {
      const std::string name = std::string(folder) + "/" + item.path().filename().string();
      library.AddTemplateFile(tree + "/" + name, ReadFixture(tree + "/" + name));
    }
}

}  // namespace content_fixtures
