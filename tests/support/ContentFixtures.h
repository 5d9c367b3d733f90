#pragma once

#include <filesystem>
#include <string>

#include "engine/content/ContentDirectory.h"
#include "engine/content/ContentLibrary.h"

namespace content_fixtures {

// The tests' data fixtures live in tests/fixtures/: content trees and files under
// content/, input files under input/, inputs the fuzzers once crashed on under
// regressions/. The folder comes from CMake, so every translation unit sees the same
// absolute path and the tests run from any build folder.
inline std::filesystem::path FixturesFolder() { return ROADFILL_TEST_FIXTURES_DIR; }

// tests/fixtures/content/<relative>.
inline std::filesystem::path FixturePath(const std::string& relative) {
  return FixturesFolder() / "content" / relative;
}

// The repository's shipped content folder.
inline std::filesystem::path ShippedContent() { return ROADFILL_CONTENT_DIR; }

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
