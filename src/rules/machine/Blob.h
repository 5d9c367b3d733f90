#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class Worksite;

// A filler piece: it falls from above its cell into its place in the cell's stack with
// an ease-out, then squashes ("Blob" trigger) and buzzes the phone.
class Blob final : public engine::Behaviour {
 public:
  float _t = 2.0f;  // fall timer; above 1 when no fall runs (AnimDown starts one)
  engine::Vec3 _srcPos{0.0f};
  engine::Vec3 _targetPos{0.0f};
  float blobSpawnHeight = 3.0f;
  int level = 0;     // place in the stack, 0 at the bottom
  float _sy = 0.0f;  // height of one stack level
  engine::Aabb _blockSize;
  engine::Ref<Worksite> _worksite;  // the field whose hole it fills

  // The field hands itself over right after it makes the blob: the cell size it
  // stacks by, and the dust it spawns from.
  void SetWorksite(Worksite& worksite);

  // Starts the fall into the place of `level` in the stack (level is set first).
  void AnimDown();
  // Squashes the blob on its animator.
  void Spread();

  void Awake() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<Blob>& fields);

  static constexpr int kLandingVibrationMs = 40;
};
