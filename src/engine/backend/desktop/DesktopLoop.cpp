/*
 * Polls the window, times the gap since the last pass, then runs one app frame and swaps buffers.
 * The resize and background callbacks capture app by reference, so they are cleared before Run
 * returns.
 */
#include "engine/backend/desktop/DesktopLoop.h"

#include <GLFW/glfw3.h>

#include "engine/backend/desktop/GlfwWindow.h"
#include "engine/time/FrameClock.h"

namespace engine {

std::uint64_t DesktopLoop::Run(App& app, GlfwWindow& window, const Hooks& hooks) {
  window.onResize = [&app](int width, int height, float dpr) { app.Resize(width, height, dpr); };
  window.onBackground = [&app](bool inBackground) { app.Pause(inBackground); };
  int width = 0, height = 0;
  float dpr = 1.0f;
  window.FramebufferSize(width, height, dpr);
  // The resize callback reports changes, so the starting size is handed over here.
  app.Resize(width, height, dpr);

  std::uint64_t frame = 0;
  double last = glfwGetTime();
  while (!window.CloseRequested()) {
    window.PollEvents();
    if (window.Iconified()) {
      // The timeout brings the loop back to CloseRequested even if no event arrives.
      window.WaitEvents(0.25);
      last = glfwGetTime();  // the time away is not game time
      continue;
    }
    const double now = glfwGetTime();
    const double dt = FrameClock::ClampSystemDelta(now - last);
    last = now;
    ++frame;
    if (hooks.beforeFrame) hooks.beforeFrame(frame);
    app.Frame(dt);
    const bool goOn = !hooks.afterFrame || hooks.afterFrame(frame);
    window.SwapBuffers();
    // Leaving after the swap still shows the last frame.
    if (!goOn) break;
  }
  window.onResize = nullptr;
  window.onBackground = nullptr;
  app.Quit();
  return frame;
}

}  // namespace engine
