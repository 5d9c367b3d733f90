/*
 * Counts a frame before running it, so the result includes the frame whose afterFrame hook ended
 * the run.
 */
#include "engine/backend/headless/HeadlessLoop.h"

namespace engine {

std::uint64_t HeadlessLoop::Run(App& app, std::uint64_t frames, double dt, const Hooks& hooks) {
  std::uint64_t frame = 0;
  while (frame < frames) {
    ++frame;
    if (hooks.beforeFrame) hooks.beforeFrame(frame);
    app.Frame(dt);
    if (hooks.afterFrame && !hooks.afterFrame(frame)) break;
  }
  return frame;
}

}  // namespace engine
