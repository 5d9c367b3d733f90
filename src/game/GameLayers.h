#pragma once

namespace engine {
class PhysicsWorld;
}

namespace game {

// The physics layers the game's templates use. Food touches only the eaters: the
// dropper's hopper and the character. Everything else (the ground, the chassis) lives
// on the default layer and never meets food.
struct GameLayers {
  static constexpr int kEaters = 8;
  static constexpr int kFood = 9;

  static void Configure(engine::PhysicsWorld& physics);
};

}  // namespace game
