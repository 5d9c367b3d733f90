/*
 * Fills the cell under the machine with blobs while the field says it is in the work area. Each
 * active Update looks up what lies in that cell, then drops a whole stack into an empty one or
 * adds a single blob on top of an unfinished one. Init has to supply the machine and start the
 * timer first.
 */
#include "rules/machine/Caret.h"

#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "rules/feel/GameFeel.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/field/Worksite.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Machine.h"

void Caret::Init(Machine& machine) {
  _machine = &machine;
  _tDrop = 0.0f;
  Active = true;
}

void Caret::CheckBottom() {
  const Worksite* field = _worksite.Get();
  Machine* machine = _machine.Get();
  if (field == nullptr || machine == nullptr) return;
  engine::SceneObject* bottom = field->GetObjectByGridPos(machine->Position());
  const bool changed = bottom != _bottomObject.Get();
  _bottomObject = bottom;
  // Logged on a change only, as the lookup runs every frame.
  if (changed) engine::Log::Info([bottom] { return bottom != nullptr ? bottom->ToString() : std::string("null"); });
}

void Caret::Update() {
  if (!Active) return;
  CheckBottom();
  if (_tDrop < 1.0f) {
    // One step takes the timer from 0 to 2, past both tests, so a drop is tried in the same
    // Update. A return before the reset at the end leaves it at 2, and later calls stop in the
    // else branch.
    _tDrop += 2.0f;
  } else {
    return;
  }
  if (_tDrop <= 1.0f) return;

  Worksite* field = _worksite.Get();
  Machine* machine = _machine.Get();
  if (field == nullptr || machine == nullptr) return;
  if (!field->IsInWorkArea()) return;  // dormant until Init, with the timer left at 2

  engine::Transform& fieldTransform = field->GetTransform();
  if (_bottomObject.Get() == nullptr) {
    for (int i = 0; i < kStackSize; ++i) {
      Blob* blob = _blobPrefab.Instantiate();
      if (blob == nullptr) break;
      // The worksite, the position and the level must all be set before AnimDown, which works out
      // the fall from them.
      blob->SetWorksite(*field);
      blob->GetTransform().SetPosition(field->BlockWorldPosition(machine->Position()));
      blob->GetTransform().SetParent(&fieldTransform, true);
      blob->level = i;
      blob->AnimDown();
      // Called for each blob from the bottom up, so the last one handed to the field is the top of
      // the stack.
      field->SetBlockAt(machine->Position(), &blob->Object());
    }
    engine::Services::Vibration().Vibrate(kStackVibrationMs);
    GameFeel::StackDropped();
  } else if (const Blob* below = _bottomObject->GetComponent<Blob>();
             below && below->level < field->HoleCompleteLevel()) {
    if (Blob* blob = _blobPrefab.Instantiate()) {
      blob->SetWorksite(*field);
      const engine::Vec3 at = field->BlockWorldPosition(machine->Position());
      blob->GetTransform().SetPosition(at);
      // One above the blob found in the cell: level 2 below makes this level 3.
      blob->level = below->level + 1;
      blob->GetTransform().SetParent(&fieldTransform, true);
      blob->AnimDown();
      field->SetBlockAt(machine->Position(), &blob->Object());
      // The branch needs a level below the completing one and adds 1, so it meets this value once
      // per stack: if 5 completes, 4 below gives 5, and after that nothing more is added.
      if (blob->level == field->HoleCompleteLevel()) {
        if (engine::SceneObject* effect = field->Spawns().dropEffect.Instantiate())
          effect->GetTransform().SetPosition(at);
        field->OnHoleFilled();
        GameFeel::HoleCompleted();
      }
    }
  }
  // Reset even when nothing was dropped, for instance over a full stack or an object that is no
  // Blob, so the next Update tries again at the machine's new position.
  _tDrop = 0.0f;
}

void Caret::DescribeFields(engine::ComponentFields<Caret>& fields) {
  fields.Field("_blobPrefab", &Caret::_blobPrefab).Required();
}
