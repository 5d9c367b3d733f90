#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

// Moves the Offset of the UVOffset on its object on by `speed` texture widths a second,
// kept within [0, 1). With a palette texture the renderer's colour then steps through
// the palette: a lamp blinks, and a row of lamps one step apart reads as a light
// running along them.
class UVOffsetDrive final : public engine::Behaviour {
 public:
  // Scene data: texture widths per second along u and v.
  engine::Vec2 speed{0.0f, 0.0f};

  void Update() override;

  static void DescribeFields(engine::ComponentFields<UVOffsetDrive>& fields);
};
