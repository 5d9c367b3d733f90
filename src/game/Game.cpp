#include "game/Game.h"

#include <cmath>

#include "engine/content/ContentDirectory.h"
#include "engine/content/ContentPack.h"
#include "game/GameLayers.h"

namespace game {

Game::Game(const engine::Platform& platform, Options options)
    : options_(std::move(options)), services_(platform.services), engine_(options_.seed), physics_(engine_) {
  GameLayers::Configure(physics_);
  engine_.SetPointerSource(platform.pointer);
  engine_.SetRenderer(platform.renderer);
  engine_.Screen() = platform.screen;
}

Game::~Game() {
  // The scene goes while the physics world still stands, so colliders leave it cleanly.
  engine_.GetScene().Clear();
}

bool Game::Boot(std::string& problems) {
  const std::filesystem::path root = options_.content.empty() ? GameContent::DefaultRoot() : options_.content;
  engine::ContentLibrary& library = content_.Library();
  const auto& replaced = options_.replacedTemplates;
  const auto skip = [&](const std::filesystem::path& path) {
    return path.filename() != "scene.json" && replaced.count(path.stem().string()) != 0;
  };
  // A pack made at build time (the web build's) or the content folder itself.
  engine::AddContentFiles(library, engine::IsContentPackPath(root) ? engine::ReadContentPack(root, skip)
                                                                   : engine::ReadContentDirectory(root, skip));
  for (const auto& [name, text] : replaced) library.AddTemplateFile("(given)/" + name + ".json", text);
  if (!library.Build()) {
    problems = content_.ProblemText();
    return false;
  }
  return content_.InstantiateScene(engine_.GetScene());
}

void Game::Resize(int widthPixels, int heightPixels, float devicePixelRatio) {
  // A minimised window or a collapsed canvas reports 0: keep at least one pixel, so
  // the cameras' aspect and the overlay's scale stay finite.
  engine::ScreenSize& screen = engine_.Screen();
  screen.width = widthPixels > 0 ? widthPixels : 1;
  screen.height = heightPixels > 0 ? heightPixels : 1;
  screen.devicePixelRatio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0f ? devicePixelRatio : 1.0f;
}

void Game::SetSafeArea(float left, float top, float right, float bottom) {
  const auto inset = [](float pixels) { return std::isfinite(pixels) && pixels > 0.0f ? pixels : 0.0f; };
  engine_.SafeArea() = {inset(left), inset(top), inset(right), inset(bottom)};
}

void Game::Pause(bool paused) {
  engine::Services::Audio().SetPaused(paused);
  engine_.Pause(paused);
}

void Game::Quit() { engine_.Quit(); }

}  // namespace game
