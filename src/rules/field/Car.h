#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

namespace Tools {
class Pauser;
}
class Worksite;

// The chase car: it follows the machine along the centre of the road, dropping back
// and closing in at random and now and then flashing its headlights. It stops for good
// at the first centre cell ahead of it that is an open or unfinished hole.
class Car final : public engine::Behaviour {
 public:
  enum class Mode { chase = 0, finalRun = 1, idle = 2 };

  engine::Ref<engine::SceneObject> _headlights;
  bool _active = false;
  float distance = 0.0f;  // behind the machine, in world units
  Mode _mode = Mode::chase;
  engine::Aabb _blockSize;
  engine::Ref<Worksite> _worksite;
  float _t = 0.0f;
  float _prevDistance = 0.0f;
  float _newDistance = 0.0f;

  // The field hands itself over when it makes the car, before StartChase.
  void SetWorksite(Worksite& worksite);
  void StartChase();

  void Awake() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<Car>& fields);

 private:
  // One second after a change of distance ends: pick a new one, maybe blink.
  void Retarget(Tools::Pauser&);
  engine::FrameRoutine BlinkHeadLights();
};
