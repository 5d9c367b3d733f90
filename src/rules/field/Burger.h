#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class Worksite;

// The food. It flies backwards along the road towards the machine while spinning;
// whatever it touches eats it (the field counts it and removes it).
class Burger final : public engine::Behaviour {
 public:
  bool _active = false;
  float _speed = 4.0f;    // units per second along -z
  float _rspeed = 30.0f;  // degrees per second about +y

  // The field hands itself over when it spawns the burger: whom a touch is told.
  void SetWorksite(Worksite& worksite);
  // Places the burger and sets it flying.
  void Init(engine::Vec3 position);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void DescribeFields(engine::ComponentFields<Burger>& fields);
  // Every burger in the scene, in creation order (for whoever watches the food, as a
  // player watches the road: the bot).
  static const std::vector<Burger*>& All();

 private:
  engine::Ref<Worksite> _worksite;
};
