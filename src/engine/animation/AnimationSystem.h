#pragma once

#include "engine/FrameSystem.h"
#include "engine/animation/Animator.h"

namespace engine {

// The frame's animation phase: every active animator is evaluated once with the
// frame's time (its clip advances, its object's behaviours get their IK pass, IK is
// solved; see Animator). Animators with nothing to do sleep until something is asked
// of them (Animator::EvaluateAwake).
class AnimationSystem final : public FrameSystem {
 public:
  void Step(float dt) override;
};

}  // namespace engine
