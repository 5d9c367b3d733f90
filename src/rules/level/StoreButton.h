#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

// The end panels' "get the game" button of the playable ad: a tap on it opens the
// game's store page (engine::Services::StorePage()). Builds without a store page never
// show it: at its first showing it hides itself for good, so the panels look as they
// always did. It sits on an engine::Button, so its tap is its own and never leaves the
// end screen.
class StoreButton final : public engine::Behaviour {
 public:
  void Awake() override;
  void Open();

  // Shown on screen now, and its centre in screen pixels (origin bottom-left).
  bool Shown() const;
  engine::Vec2 ScreenCentre() const;
};
