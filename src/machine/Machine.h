#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

// The road machine that carries the dropper and the character along the road. For now
// it holds what the field and the dropper read of it: the distance driven and the grid
// cell under the dropper.
class Machine : public engine::Behaviour {
 public:
  // Back to the start of the road: distance 0, placed at its steering offset.
  void Init();

  // The grid position under the dropper (column offset from the centre, row).
  engine::Vec2 Position() const { return {static_cast<float>(_cx), static_cast<float>(_cy)}; }
  // Distance driven along the road since Init; only z changes.
  engine::Vec3 Distance() const { return _distance; }

 private:
  engine::Vec3 _distance{0.0f};
  std::int32_t _cy = 0;
  std::int32_t _cx = 0;
  engine::Vec3 _machineDelta{0.0f};
};
