#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ScriptedPointer.h"

class Burger;
class Field;
class Machine;

namespace game {

// Plays the game as a player would, through the pointer alone: taps the start prompt
// and the end screens, and during a run holds a finger down and steers the joystick so
// the dropper hangs over the next open hole and out of the way of food. It reads the
// road as a player sees it (holes, stacks, burgers in flight).
class Bot {
 public:
  struct Options {
    bool steer = true;        // false: taps the screens, leaves the joystick at rest
    int tapDelayFrames = 20;  // how long it looks at a screen before tapping
  };

  Bot(engine::ScriptedPointer& pointer, Options options);

  // Decides the pointer for the coming frame.
  void BeforeFrame();

 private:
  // The column the dropper should move to: the next open hole's, off any food's path.
  int ChooseColumn(const Field& field, const Machine& machine) const;
  bool FoodThreatens(const Field& field, const Machine& machine, int column) const;
  // The field's burgers in flight, gathered once a frame.
  void FindFood(const Field& field);
  void Steer(const Field& field, const Machine& machine);
  void Tap();

  engine::ScriptedPointer& pointer_;
  Options options_;
  bool fingerDown_ = false;
  bool steering_ = false;
  int waitFrames_ = 0;
  engine::Vec2 base_{0.0f};
  std::vector<const Burger*> food_;
};

}  // namespace game
