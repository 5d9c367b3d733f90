#pragma once

#include "engine/input/PointerState.h"

namespace engine {

class GlfwWindow;

// The desktop's pointer: the mouse, with no touch support, so the game takes the mouse
// path (button held = finger down). Read once at the start of each frame.
class MousePointer final : public PointerSource {
 public:
  explicit MousePointer(const GlfwWindow& window) : window_(window) {}
  void Poll(PointerState& state) override;

 private:
  const GlfwWindow& window_;
};

}  // namespace engine
