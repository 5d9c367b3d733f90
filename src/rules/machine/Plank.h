#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class Worksite;

// A second kind of filler piece: the blob's fall, sized by its own height. The drop
// step uses blobs only; a template may drop planks through PutDown.
class Plank final : public engine::Behaviour {
 public:
  float _t = 2.0f;
  engine::Vec3 _srcPos{0.0f};
  engine::Vec3 _targetPos{0.0f};
  float plankSpawnHeight = 2.0f;
  int level = 0;
  engine::Aabb _bounds;
  engine::Aabb _blockSize;
  engine::Ref<Worksite> _worksite;  // the field whose hole it fills

  // The field (or whoever drops the plank for it) hands itself over after making it; a
  // plank placed under a field (in a level's template, or in a piece of its road) finds
  // that field itself, at creation or at its first PutDown.
  void SetWorksite(Worksite& worksite);

  void PutDown();

  void Awake() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<Plank>& fields);
};
