#pragma once

#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class ComponentFields;
class SceneObject;
}  // namespace engine
class Burger;
class Car;

// Scene data the run's parts spawn from: the effects, the chase cars and the food.
// It sits beside Level in the scene; Level hands it to each field it builds, and the
// field to the parts it makes. Unset templates spawn nothing.
class SpawnTemplates final : public engine::Component {
 public:
  engine::TemplateRef<engine::SceneObject> shortDustFx;  // where a filler piece starts its drop
  engine::TemplateRef<engine::SceneObject> dropEffect;   // where a piece completes a hole
  engine::TemplateRef<engine::SceneObject> saluteLow;    // the fireworks across the finish
  std::vector<engine::TemplateRef<::Car>> cars;          // one is picked for a chase car
  engine::TemplateRef<::Burger> Burger;                  // the food
  engine::TemplateRef<engine::SceneObject> eatenEffect;  // where food is eaten

  static void DescribeFields(engine::ComponentFields<SpawnTemplates>& fields);
  // What a field without any spawns from: nothing.
  static const SpawnTemplates& None();
};
