#include "game/RegisterComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "field/Field.h"
#include "field/RoadBlock.h"
#include "level/Level.h"
#include "machine/Machine.h"

namespace game {

// One line per type, under its subsystem; the name is what content files write.
void RegisterComponents(engine::ComponentRegistry& registry) {
  // Engine
  registry.Register<engine::MeshRenderer>("MeshRenderer");

  // Level flow and screens
  registry.Register<Level>("Level");

  // Road field
  registry.Register<Field>("Field");
  registry.Register<RoadBlock>("RoadBlock");

  // Machine and hero
  registry.Register<Machine>("Machine");
}

}  // namespace game
