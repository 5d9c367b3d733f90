/*
 * Finds, loads and checks the content tree, and builds the scene from it. The constructor fills
 * the registry first; Load, or files added by hand and then Build, fills the library;
 * InstantiateScene comes last. ProblemText tells why a build was refused.
 */
#include "game/GameContent.h"

#include <system_error>

#include "engine/content/ContentDirectory.h"
#include "engine/content/Template.h"
#include "game/RegisterComponents.h"

namespace game {

namespace {
std::filesystem::path& ShippedRoot() {
  static std::filesystem::path root;
  return root;
}
}  // namespace

GameContent::GameContent() : library_(registry_) { RegisterComponents(registry_); }

void GameContent::SetShippedRoot(std::filesystem::path root) { ShippedRoot() = std::move(root); }

std::filesystem::path GameContent::DefaultRoot() {
  std::error_code error;
  const std::filesystem::path start = std::filesystem::current_path(error);
  if (!error) {
    std::filesystem::path relative = "content";
    // Climbs from the working folder while relative gains one ".." per step: from /w/build/bin,
    // with /w/content/scene.json present, the third pass returns ../../content.
    for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path(), relative = ".." / relative) {
      if (std::filesystem::is_regular_file(dir / "content" / "scene.json", error)) return relative.lexically_normal();
      // The root's parent is the root itself, so dir would never become empty.
      if (dir == dir.root_path()) break;
    }
  }
  if (!ShippedRoot().empty()) return ShippedRoot();
  return "content";
}

bool GameContent::Load(const std::filesystem::path& root) {
  engine::AddContentDirectory(library_, root);
  return library_.Build();
}

std::string GameContent::ProblemText() const {
  std::string text;
  for (const engine::ContentProblem& problem : Problems()) text += problem.ToString() + "\n";
  return text;
}

bool GameContent::InstantiateScene(engine::Scene& scene) const {
  const engine::Template* sceneTemplate = library_.SceneTemplate();
  if (sceneTemplate == nullptr) return false;
  sceneTemplate->InstantiateAll(scene);
  return true;
}

}  // namespace game
