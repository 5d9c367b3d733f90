#pragma once

#include <string>

namespace engine {

// What a shell drives: the game seen from its host. The shell owns the loop (a native
// while-loop, the browser's animation frame, a test's for-loop) and calls these on
// its main thread; the app never knows which shell it runs in.
class App {
 public:
  virtual ~App() = default;

  // Loads and checks the content and builds the scene. false (with one line per
  // problem in problems) when the content is refused; nothing has started then, and
  // the shell must not call Frame.
  virtual bool Boot(std::string& problems) = 0;
  // One frame of dt seconds. Real-time shells pass what FrameClock::ClampSystemDelta
  // made of their clock's reading; headless ones any frame time they are told.
  virtual void Frame(double dt) = 0;
  // The app goes to the background (true: a hidden page, a minimised window) or
  // comes back (false).
  virtual void Pause(bool paused) = 0;
  // The drawing surface's size in pixels and its device pixel ratio (pixels per
  // point: 3 on many phones).
  virtual void Resize(int widthPixels, int heightPixels, float devicePixelRatio) = 0;
  // The edges of the surface a phone's notch or home bar may hide, in pixels from
  // each side; none by default (windows and headless screens).
  virtual void SetSafeArea(float left, float top, float right, float bottom) {
    (void)left, (void)top, (void)right, (void)bottom;
  }
  // The app quits: behaviours hear it, then the scene is torn down.
  virtual void Quit() = 0;
};

}  // namespace engine
