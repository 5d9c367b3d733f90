#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace engine {

void AnimationSystem::Step(float dt) {
  // A snapshot: a clip or an IK pass may create or destroy animators.
  const std::vector<Animator*>& live = Animator::All();
  animators_.assign(live.begin(), live.end());
  for (const Ref<Animator>& handle : animators_)
    if (Animator* animator = handle.Get()) animator->Evaluate(dt);
  animators_.clear();
}

}  // namespace engine
