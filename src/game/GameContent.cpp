#include "game/GameContent.h"

#include "engine/content/ContentDirectory.h"
#include "engine/content/Template.h"
#include "game/RegisterComponents.h"

namespace game {

GameContent::GameContent() : library_(registry_) { RegisterComponents(registry_); }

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
