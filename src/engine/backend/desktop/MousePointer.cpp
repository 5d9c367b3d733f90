/*
 * Rewrites the pointer state from the window's cursor on each poll, emptying the touches so no old
 * ones remain.
 */
#include "engine/backend/desktop/MousePointer.h"

#include "engine/backend/desktop/GlfwWindow.h"

namespace engine {

void MousePointer::Poll(PointerState& state) {
  float x = 0.0f, y = 0.0f;
  bool held = false;
  window_.Cursor(x, y, held);
  state.touchSupported = false;
  state.touches.clear();
  state.mouseHeld = held;
  state.mousePosition = Vec2(x, y);
}

}  // namespace engine
