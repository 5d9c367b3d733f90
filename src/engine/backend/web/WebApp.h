#pragma once

#include <string>

namespace engine {

// What the web shell runs, seen from the engine: the game behind the few calls a page
// makes, so the shell never includes a game header.
class WebApp {
 public:
  virtual ~WebApp() = default;
  // One frame of dt seconds (already clamped by the shell's clock).
  virtual void Frame(double dt) = 0;
  // The page was hidden (true) or shown again (false).
  virtual void Pause(bool paused) = 0;
  // The drawing buffer's size in pixels, and how many of them make one CSS pixel.
  virtual void Resize(int widthPx, int heightPx, float devicePixelRatio) = 0;
  // The WebGL context was lost (every GL object is gone) or is back, empty.
  virtual void GraphicsLost() = 0;
  virtual void GraphicsRestored() = 0;
  // The game's part of the test hook: a JSON object's members, without the braces.
  virtual std::string TestState() { return {}; }
};

}  // namespace engine
