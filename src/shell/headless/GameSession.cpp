#include "shell/headless/GameSession.h"

namespace game {

namespace {
engine::Platform HeadlessPlatform(engine::ScriptedPointer& pointer) {
  engine::Platform platform;
  platform.pointer = &pointer;  // the services are the native ones, installed already
  return platform;
}
}  // namespace

GameSession::GameSession(const Options& options)
    : services_(options.settingsDir),
      game_(HeadlessPlatform(pointer_), {options.content, options.seed, options.replacedTemplates}) {}

}  // namespace game
