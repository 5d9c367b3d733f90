#pragma once

namespace engine {
class PhysicsWorld;
}

namespace game {

// The physics layers the game's templates use. Food touches only the eaters: the
// dropper's hopper and the character. Everything else (the ground, the chassis) lives
// on the default layer and never meets food. The character's rag doll parts touch the
// world but not the eaters (his own eater box would sit inside them).
struct GameLayers {
  static constexpr int kEaters = 8;
  static constexpr int kFood = 9;
  static constexpr int kRagdoll = 10;

  static void Configure(engine::PhysicsWorld& physics);
};

}  // namespace game
