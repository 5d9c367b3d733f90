#pragma once

#include <cstdint>
#include <functional>

#include "engine/app/App.h"

namespace engine {

class GlfwWindow;

// The desktop shell's loop: frames paced by vsync, timed by the system clock through
// FrameClock::ClampSystemDelta (a stall or a drag of the window never makes the game
// jump), the window's size and background changes passed to the app, and the app told
// to quit when the window closes. While iconified it sleeps on events instead of
// drawing.
class DesktopLoop {
 public:
  struct Hooks {
    // Before frame n (frames count from 1): a bot sets the pointer for it.
    std::function<void(std::uint64_t frame)> beforeFrame;
    // After frame n is drawn, before it is shown; false ends the run.
    std::function<bool(std::uint64_t frame)> afterFrame;
  };

  // Runs until the window closes or a hook ends it; returns the frames run. Calls
  // app.Quit() at the end either way.
  static std::uint64_t Run(App& app, GlfwWindow& window, const Hooks& hooks = {});
};

}  // namespace engine
