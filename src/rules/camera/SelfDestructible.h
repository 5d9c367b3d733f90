#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

// Destroys its object a set time after creation: how short-lived effects (dust,
// drop splashes, salutes) clean up after themselves.
class SelfDestructible final : public engine::Behaviour {
 public:
  float Seconds = 0.0f;

  void Awake() override;

  static void DescribeFields(engine::ComponentFields<SelfDestructible>& fields);

 private:
  engine::FrameRoutine DestroyLater();
};
