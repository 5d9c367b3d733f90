#pragma once

#include <vector>

#include "engine/FrameSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace engine {

// The frame's animation phase: every active animator is evaluated once with the
// frame's time (its clip advances, its object's behaviours get their IK pass, IK is
// solved; see Animator).
class AnimationSystem final : public FrameSystem {
 public:
  void Step(float dt) override;

 private:
  // The frame's snapshot of the animators, kept so a frame allocates nothing.
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
