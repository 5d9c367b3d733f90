#pragma once

#include "engine/scene/Behaviour.h"

// Keeps its object turned the way the game camera looks (a flat glow or sprite then
// always faces the player). Only the rotation is copied; position and scale stay.
class BillBoardHelper final : public engine::Behaviour {
 public:
  void Update() override;
};
