#pragma once

#include "engine/FrameSystem.h"

namespace engine {

// The frame's animation phase: every active animator advances its clip, then the
// behaviours on its object get their IK pass (OnAnimatorIK, layer 0).
class AnimationSystem final : public FrameSystem {
 public:
  void Step(float dt) override;
};

}  // namespace engine
