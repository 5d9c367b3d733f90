#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void AnimationSystem::Step(float dt) {
  // A snapshot: a clip or an IK pass may create or destroy animators.
  const std::vector<Animator*> animators = Animator::All();
  for (Animator* animator : animators) {
    if (!animator->IsActiveAndEnabled()) continue;
    animator->Evaluate(dt);
    for (Behaviour* behaviour : animator->BehavioursOnObject())
      if (behaviour->IsActiveAndEnabled()) behaviour->OnAnimatorIK(0);
  }
}

}  // namespace engine
