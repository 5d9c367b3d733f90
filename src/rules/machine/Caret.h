#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

class Blob;
class Machine;
class Worksite;

// The machine's dropper. Every frame of a run it looks at the road cell under it: into
// a hole it drops a stack of five blobs at once, onto an unfinished stack one more
// blob; the blob that reaches the field's MaxBlobLevel completes the hole.
class Caret final : public engine::Behaviour {
 public:
  engine::TemplateRef<Blob> _blobPrefab;
  float _tDrop = 0.0f;  // 0: a drop step may run; 2: stopped outside the work area
  engine::Ref<Machine> _machine;
  engine::Ref<Worksite> _worksite;  // the field it fills, handed over by its machine
  bool Active = false;
  engine::Ref<engine::SceneObject> _bottomObject;

  // Arms the caret for a run with the machine whose grid position it follows.
  void Init(Machine& machine);
  void SetWorksite(Worksite& worksite) { _worksite = &worksite; }
  void Idle() { Active = false; }

  void Update() override;

  static void DescribeFields(engine::ComponentFields<Caret>& fields);

  static constexpr int kStackSize = 5;
  static constexpr int kStackVibrationMs = 38;

 private:
  void CheckBottom();
};
