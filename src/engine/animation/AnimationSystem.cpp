/*
 * Passes the frame's time on to the animators that are awake.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Step(float dt) { Animator::EvaluateAwake(dt); }

}  // namespace engine
