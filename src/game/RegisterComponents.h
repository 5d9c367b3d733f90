#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Every component type the content may name, engine and game alike.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace game
