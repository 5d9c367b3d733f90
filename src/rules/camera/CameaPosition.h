#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}

// Keeps its object a fixed distance in front of the active game camera (the class
// name is spelled so in the scene data).
class CameaPosition final : public engine::Behaviour {
 public:
  // World units along the camera's forward axis.
  float Distance = 0.0f;

  void Update() override;

  static void DescribeFields(engine::ComponentFields<CameaPosition>& fields);
};
