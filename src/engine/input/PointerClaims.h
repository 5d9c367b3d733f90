#pragma once

#include <set>

#include "engine/input/PointerState.h"

namespace engine {

// The overlay's buttons take their presses out of the frame's pointer state before
// any game code reads it. A finger whose first frame down is on an interactable
// Button clicks that button and is left out of the state until it lifts; likewise the
// mouse on a device without touch, which reads as not held while its press belongs to
// a button. Everything else passes through untouched, so the game's touch events
// behave exactly as if the button's finger had never been there.
class PointerClaims {
 public:
  // Runs once a frame, right after the backend wrote state; clicks happen here.
  void Filter(PointerState& state);

 private:
  std::set<int> claimedFingers_;
  std::set<int> fingersDown_;  // every finger of the last frame, claimed or not
  bool mouseClaimed_ = false;
  bool mouseWasHeld_ = false;
};

}  // namespace engine
