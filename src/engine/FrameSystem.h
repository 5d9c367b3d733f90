#pragma once

namespace engine {

// A system the frame loop steps at its own phase (physics, animation, rendering).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Step(float dt) = 0;
};

}  // namespace engine
