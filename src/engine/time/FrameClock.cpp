/*
 * Advances the step, the clock and the frame count together; now_ sums the double step, so the
 * float rounding of delta_ does not build up in it.
 */
#include "engine/time/FrameClock.h"

#include <cmath>

namespace engine {

void FrameClock::BeginFrame(double dt) {
  if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
  delta_ = static_cast<float>(dt);
  now_ += dt;
  ++frame_;
}

double FrameClock::TargetFrameTime() const { return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 1.0 / 60.0; }

double FrameClock::ClampSystemDelta(double seconds) {
  // Infinity gives 0 here, not the cap.
  if (!std::isfinite(seconds) || seconds < 0.0) return 0.0;
  return seconds > kMaxSystemDelta ? kMaxSystemDelta : seconds;
}

}  // namespace engine
