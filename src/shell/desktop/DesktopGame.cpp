/*
 * Runs one whole session of the desktop game, from opening a GL context to the process's exit
 * code. The picture comes either from a window or from an offscreen target, and one renderer
 * pointer hides that choice from the later steps. Renderer, pointer and audio are gathered in a
 * Platform that the game is built on, so they must exist before it. Two hooks around each frame
 * then drive the bot, print statistics and outcomes, and decide when to stop. Locals are destroyed
 * in reverse order, so the game goes before the devices it was given.
 */
#include "shell/desktop/DesktopGame.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/backend/desktop/DesktopLoop.h"
#include "engine/backend/desktop/GlfwWindow.h"
#include "engine/backend/desktop/MousePointer.h"
#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/backend/native/NativeServices.h"
#include "engine/backend/native/PngWriter.h"
#include "engine/backend/offscreen/OffscreenFrames.h"
#include "engine/backend/openal/OpenAlAudio.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/render/gl/GlFrameCapture.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/Game.h"
#include "players/Bot.h"
#include "players/OutcomeWatcher.h"

namespace game {

namespace {

// The last frame, from the window's framebuffer or the offscreen picture.
bool WriteScreenshot(const DesktopOptions& options, const engine::OffscreenFrames* offscreen, int width, int height) {
  std::string error;
  // A non-null offscreen chooses the source. Otherwise the pixels are read back from framebuffer
  // 0, which in OpenGL is the window's own, so the window's context must still be alive here.
  const bool written =
      offscreen != nullptr
          ? offscreen->Save(options.screenshot, error)
          : engine::PngWriter::Write(options.screenshot, engine::GlFrameCapture::Read(0, width, height), error);
  if (!written) {
    std::fprintf(stderr, "roadfill-desktop: %s\n", error.c_str());
    return false;
  }
  std::printf("screenshot: %s (%dx%d)\n", options.screenshot.string().c_str(), width, height);
  return true;
}

}  // namespace

int RunDesktopGame(const DesktopOptions& options) {
  // The GL context first (a window, or EGL without one), since the renderer needs it.
  std::optional<engine::GlfwWindow> window;
  std::optional<engine::GlRenderer> windowRenderer;
  std::optional<engine::OffscreenFrames> offscreen;
  // Exactly one of the two branches below sets this, and each failure in them returns first, so
  // the dereference after them never meets null. The offscreen target brings its own renderer,
  // which leaves windowRenderer empty.
  engine::GlRenderer* rendererOrNull = nullptr;
  std::string error;
  if (options.offscreen) {
    offscreen.emplace();
    if (!offscreen->Open(options.width, options.height, error)) {
      std::fprintf(stderr, "roadfill-desktop: %s\n", error.c_str());
      return 4;
    }
    rendererOrNull = &offscreen->Renderer();
  } else {
    window.emplace();
    engine::GlfwWindow::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.visible = !options.hidden;
    if (!window->Open(windowOptions, error)) {
      std::fprintf(stderr, "roadfill-desktop: %s\n", error.c_str());
      return 4;
    }
    windowRenderer.emplace();
    if (!windowRenderer->Init(error)) {
      std::fprintf(stderr, "roadfill-desktop: the renderer cannot start: %s\n", error.c_str());
      return 4;
    }
    rendererOrNull = &*windowRenderer;
  }
  engine::GlRenderer& renderer = *rendererOrNull;

  // Settings live in the user's config directory unless told otherwise.
  std::unique_ptr<engine::NativeServices> services =
      options.settingsDir.empty() ? engine::NativeServices::ForUser()
                                  : std::make_unique<engine::NativeServices>(options.settingsDir);
  engine::ScriptedPointer scripted;
  std::optional<engine::MousePointer> mouse;
  // The mouse is connected only when a person plays in a window. With the bot, or without a
  // window, the game listens to the scripted pointer instead, the same one the bot is given below.
  if (window && !options.bot) mouse.emplace(*window);
  // Sound through OpenAL Soft; silent (one warning) where no device opens, and off for
  // pictures drawn without a window.
  std::optional<engine::OpenAlAudio> audio;
  if (!offscreen) audio.emplace();
  engine::Platform platform;
  platform.pointer = mouse ? static_cast<engine::PointerSource*>(&*mouse) : &scripted;
  if (audio) platform.services.audio = &*audio;
  platform.renderer = &renderer;
  platform.screen = {options.width, options.height};
  // Seed 0 stands for "not chosen" and takes the clock's tick count, so such runs differ; a
  // nonzero seed is passed on unchanged.
  const std::uint64_t seed =
      options.seed != 0 ? options.seed
                        : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  Game game(platform, {options.content, seed, {}});
  std::string problems;
  if (!game.Boot(problems)) {
    std::fputs(problems.c_str(), stderr);
    std::fprintf(stderr, "roadfill-desktop: the content was refused\n");
    return 1;
  }

  std::optional<Bot> bot;
  if (options.bot) bot.emplace(scripted, Bot::Options{!options.botTapsOnly});
  OutcomeWatcher watcher;
  bool failed = false;
  // Runs ahead of each frame, so that the bot's pointer input is in place when the game reads it.
  auto beforeFrame = [&](std::uint64_t) {
    if (bot) bot->BeforeFrame();
  };
  // Returns true to go on and false to stop. With frames at 0 it never asks for a stop, and the
  // window's closing ends the run.
  auto afterFrame = [&](std::uint64_t frame) {
    if (options.stats) std::printf("%s\n", renderer.LastFrame().ToJson(frame).c_str());
    if (std::optional<Outcome> outcome = watcher.AfterFrame()) std::printf("%s\n", outcome->ToJson().c_str());
    if (options.frames == 0 || static_cast<long long>(frame) < options.frames) return true;
    if (!options.screenshot.empty()) {
      // The size is asked of the engine at this moment and not taken from the options, which hold
      // only the size requested at the start.
      const engine::ScreenSize& screen = game.GetEngine().Screen();
      failed = !WriteScreenshot(options, offscreen ? &*offscreen : nullptr, screen.width, screen.height);
    }
    return false;
  };

  if (offscreen) {
    game.Resize(options.width, options.height, 1.0f);
    engine::HeadlessLoop::Hooks hooks{beforeFrame, afterFrame};
    // Each frame advances the game by a fixed 1/60 s however long it takes to draw, so 120 frames
    // are two seconds of play. The cast needs frames to be positive, which ParseDesktopOptions
    // ensures for offscreen runs.
    engine::HeadlessLoop::Run(game, static_cast<std::uint64_t>(options.frames), 1.0 / 60.0, hooks);
    game.Quit();
  } else {
    engine::DesktopLoop::Run(game, *window, {beforeFrame, afterFrame});
  }
  if (options.stats) {
    std::printf("{\"maximum\":%s}\n", renderer.Maximum().ToJson().c_str());
  }
  // A last frame that could not be saved also ends in 1, the code used for refused content.
  return failed ? 1 : 0;
}

}  // namespace game
