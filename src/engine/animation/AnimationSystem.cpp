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
    for (const auto& component : animator->Object().Components())
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->IsActiveAndEnabled())
        behaviour->OnAnimatorIK(0);
  }
}

}  // namespace engine
