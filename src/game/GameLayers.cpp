/*
 * Food ignores each layer, its own included, except the eaters; the rag doll ignores the eaters as
 * well.
 */
#include "game/GameLayers.h"

#include "engine/physics/PhysicsLayer.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void GameLayers::Configure(engine::PhysicsWorld& physics) {
  for (int layer = 0; layer < engine::PhysicsLayer::kCount; ++layer)
    physics.IgnoreLayerCollision(kFood, layer, layer != kEaters);
  physics.IgnoreLayerCollision(kRagdoll, kEaters);
}

}  // namespace game
