#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"

namespace engine {
class Scene;
}

namespace game {

// The game's component registry and its loaded content, kept for the whole run (the
// scene's templates point into it, so it must outlive the engine's scene).
//
//   GameContent content;
//   if (!content.Load("content")) { print content.Problems(); exit 1 }
//   content.InstantiateScene(engine.GetScene());
class GameContent {
 public:
  GameContent();
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  // The content tree used when none is named: the nearest "content" folder holding a
  // scene.json at or above the working folder (so runs from a build folder find the
  // repository's), else the content shipped with the program (SetShippedRoot), else
  // "content".
  static std::filesystem::path DefaultRoot();
  // The native shells name the content installed beside their program at start, so the
  // game starts from any folder.
  static void SetShippedRoot(std::filesystem::path root);

  // Adds the content tree below root and builds it; false when anything is wrong.
  bool Load(const std::filesystem::path& root);
  // For tools that add files by hand before Build().
  engine::ContentLibrary& Library() { return library_; }
  const engine::ContentLibrary& Library() const { return library_; }
  const engine::ComponentRegistry& Registry() const { return registry_; }
  const std::vector<engine::ContentProblem>& Problems() const { return library_.Problems(); }
  // The problems, one line each.
  std::string ProblemText() const;

  // Builds every root object of scene.json in one go: each Awake runs once the whole
  // scene exists. False when there is no scene.
  bool InstantiateScene(engine::Scene& scene) const;

 private:
  engine::ComponentRegistry registry_;
  engine::ContentLibrary library_;
};

}  // namespace game
