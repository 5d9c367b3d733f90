/*
 * Sets up and boots the headless game. The constructor makes the engine and its physics world and
 * sets the layers; Boot then gathers the files, adds the replacements, builds the library and only
 * after that the scene.
 */
#include "game/GameSession.h"

#include "engine/content/ContentDirectory.h"
#include "game/GameLayers.h"

namespace game {

GameSession::GameSession(const Options& options)
    : options_(options),
      services_(options.settingsDir),
      backend_(options.seed),
      physics_(backend_.GetEngine()) {
  GameLayers::Configure(physics_);
}

GameSession::~GameSession() {
  // The scene goes while the physics world still stands, so colliders leave it cleanly.
  backend_.GetEngine().GetScene().Clear();
}

bool GameSession::Boot(std::string& problems) {
  const std::filesystem::path root = options_.content.empty() ? GameContent::DefaultRoot() : options_.content;
  engine::ContentLibrary& library = content_.Library();
  const auto& replaced = options_.replacedTemplates;
  engine::AddContentDirectory(library, root, [&](const std::filesystem::path& path) {
    // Skips a tree file whose stem is replaced, so Burger.json gives way to a given "Burger";
    // scene.json is kept even if "scene" is given.
    return path.filename() != "scene.json" && replaced.count(path.stem().string()) != 0;
  });
  for (const auto& [name, text] : replaced) library.AddTemplateFile("(given)/" + name + ".json", text);
  if (!library.Build()) {
    problems = content_.ProblemText();
    return false;
  }
  return content_.InstantiateScene(backend_.GetEngine().GetScene());
}

}  // namespace game
