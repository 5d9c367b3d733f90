#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

// A sign that pops up where something happened (the "+" where food is eaten): it
// swells in, floats up and fades, and removes itself when it has faded. It moves and
// fades the 3D texts on its object's children.
class PopUp final : public engine::Behaviour {
 public:
  float _seconds = 0.7f;  // from appearing to gone
  float _rise = 2.5f;     // units a second, upwards

  void Awake() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<PopUp>& fields);

 private:
  float _t = 0.0f;  // 0 at the start, 1 when gone
  engine::Vec3 _scale{1.0f};
};
