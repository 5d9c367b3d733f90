#include "engine/backend/web/WebVibration.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

// clang-format off
EM_JS(void, roadfill_vibrate, (int milliseconds), {
  try {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
  } catch (e) {
    // A browser may refuse (no user gesture yet, a frame without the permission): silence.
  }
});
// clang-format on

}  // namespace

namespace engine {

void WebVibration::Vibrate(int milliseconds) {
  const int clamped = std::clamp(milliseconds, 0, kLongestMilliseconds);
  if (clamped > 0) roadfill_vibrate(clamped);
}

}  // namespace engine
