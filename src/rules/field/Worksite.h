#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
}  // namespace engine
class SpawnTemplates;

// What the parts that work on a level's road need of it: the machine and its dropper,
// the filler pieces, the food and the chase car. The field is the worksite; it hands
// itself to each part when it creates or inits it, so no part looks the level's field
// up every frame, and the parts know the road only through this face.
class Worksite : public engine::Behaviour {
 public:
  // The road grid: what lies in a cell (null for a hole or off the road), and a
  // cell's new occupant.
  virtual engine::SceneObject* GetObjectByGridPos(engine::Vec2 p) const = 0;
  virtual void SetBlockAt(engine::Vec2 p, engine::SceneObject* block) = 0;
  // The world position of a cell's road block, and the road block's bounds (the cell size).
  virtual engine::Vec3 BlockWorldPosition(engine::Vec2 grid) const = 0;
  virtual engine::Aabb BlockSize() const = 0;
  // The level's MaxBlobLevel: the stack level that completes a hole.
  virtual std::int32_t HoleCompleteLevel() const = 0;
  // The level's CameraOffset: how far behind the machine the camera's point stays.
  virtual float CameraLead() const = 0;
  // The machine's distance along the road, and whether its row is still before the finish.
  virtual engine::Vec3 CurrentPosition() const = 0;
  virtual bool IsInWorkArea() const = 0;
  // A stack reached the complete level; food touched something.
  virtual void OnHoleFilled() = 0;
  virtual void FoodCollision(engine::SceneObject& food) = 0;
  // The effect, food and car templates the run spawns from.
  virtual const SpawnTemplates& Spawns() const = 0;
};
