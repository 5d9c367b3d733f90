#pragma once

#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

// The character on the machine's seat. His figure shows the run's progress: blend
// shape 0 is animated towards 100 × (1 − progress), so he slims as holes are filled and
// puts weight back on when he eats. At the finish he jumps off, or falls off as a rag
// doll.
class Hero final : public engine::Behaviour {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> _renderer;
  engine::Ref<engine::Transform> _body;

  // Starts a half-second animation of the figure towards the weight of progress v.
  void SetFat(float v);
  void JumpOff();
  void FallOff();

  void Awake() override;

  static void DescribeFields(engine::ComponentFields<Hero>& fields);

  // A figure animation advances its timer at this rate: half a second each.
  static constexpr float kFatAnimationRate = 2.0f;

 private:
  engine::FrameRoutine SetFatAnim(float newVal);
  engine::FrameRoutine JumpPosition();
};
